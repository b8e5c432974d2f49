#pragma once

#include "kit-ui/Backdrop/TanuBackdropEngine.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQuickWindow;

namespace tanu::kit::ui {

// The kit's full-window background: the atmosphere of a product palette, a
// dark base gradient with four soft glow lobes that drift, stretch and
// breathe. It never takes a click. The lobes hold still whenever nobody can
// see them: the window hidden, minimised or not exposed, the application
// hidden, the screen asleep, low-power mode, reduced motion, `motion`
// "static", or a window drawn in software (Qt Quick's software renderer or a
// software OpenGL rasteriser), unless `motionInSoftware` is set. While they
// move, the background asks for a new frame 15 times a second, not at every
// frame the window draws; its textures stay and only the lobes' transforms
// and opacities change.
//
// QML: `TanuGroundBackground { anchors.fill: parent; palette: "deepIndigo" }`;
// `atmosphere` is a raw value ("automatic", "sidebarBloom", …), `motion`
// "oceanDrift" or "static", `intensity` 0–1.35.
class TanuGroundBackground : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString palette READ palette WRITE setPalette NOTIFY configurationChanged)
    Q_PROPERTY(QString atmosphere READ atmosphere WRITE setAtmosphere NOTIFY configurationChanged)
    Q_PROPERTY(QString motion READ motion WRITE setMotion NOTIFY configurationChanged)
    Q_PROPERTY(double intensity READ intensity WRITE setIntensity NOTIFY configurationChanged)
    Q_PROPERTY(bool showGrain READ showGrain WRITE setShowGrain NOTIFY configurationChanged)
    Q_PROPERTY(bool motionInSoftware READ motionInSoftware WRITE setMotionInSoftware NOTIFY configurationChanged)
    Q_PROPERTY(bool softwareRenderer READ softwareRenderer NOTIFY motionRunningChanged)
    Q_PROPERTY(QSizeF focalShift READ focalShift WRITE setFocalShift NOTIFY configurationChanged)
    Q_PROPERTY(QString resolvedAtmosphere READ resolvedAtmosphere NOTIFY configurationChanged)
    Q_PROPERTY(bool motionRunning READ motionRunning NOTIFY motionRunningChanged)
    Q_PROPERTY(int layoutCount READ layoutCount NOTIFY motionRunningChanged)

  public:
    explicit TanuGroundBackground(QQuickItem* parent = nullptr);
    ~TanuGroundBackground() override;

    QString palette() const;
    void setPalette(const QString& palette);
    QString atmosphere() const;
    void setAtmosphere(const QString& atmosphere);
    QString motion() const;
    void setMotion(const QString& motion);
    double intensity() const { return engine_.configuration().intensity; }
    void setIntensity(double intensity);
    bool showGrain() const { return engine_.configuration().showGrain; }
    void setShowGrain(bool showGrain);
    QSizeF focalShift() const;
    void setFocalShift(const QSizeF& shift);
    QString resolvedAtmosphere() const;
    bool motionInSoftware() const { return motionInSoftware_; }
    void setMotionInSoftware(bool moves);
    // Whether the window draws in software, as far as it is known yet.
    bool softwareRenderer() const { return softwareRenderer_; }
    bool motionRunning() const { return engine_.isAnimating(); }
    int layoutCount() const { return engine_.layoutCount(); }

    const TanuBackdropEngine& engine() const { return engine_; }

    // One lobe as drawn now, in item coordinates: x, y (centre), width, height,
    // scaleX, scaleY, opacity.
    Q_INVOKABLE QVariantMap lobe(int index) const;

  signals:
    void configurationChanged();
    void motionRunningChanged();

  protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void apply(TanuBackdropEngine::Configuration config);
    void refreshVisibility();
    void watchWindow(QQuickWindow* window);
    void afterEngineChange(bool wasRunning);
    void noteRenderer();

    QElapsedTimer clock_;
    TanuBackdropEngine engine_;
    QPointer<QQuickWindow> window_;
    QString palette_ = QStringLiteral("deepIndigo");
    int drawnRebuild_ = -1;
    bool motionInSoftware_ = false;
    bool softwareRenderer_ = false;
    QTimer frames_;
    QMetaObject::Connection conditions_;
};

} // namespace tanu::kit::ui
