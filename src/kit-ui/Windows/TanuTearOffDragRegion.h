#pragma once

#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tanu::kit::ui {

// A small handle inside a window for tearing its content off: after 8
// points of motion, leaving the window's frame (grown by 4 points on every
// side) reports `tearOffStateChanged(true)`, coming back reports false, and
// a release outside reports false and then `tearOffDropped(point)` with the
// pointer's screen position (Qt's coordinates), where the program can open
// the content in a window of its own. The handle shows the open hand; while
// torn off, the closed hand (pushed once, popped once). Linux has no haptic
// feedback to play. Main thread only.
class TanuTearOffDragRegion : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isOutsideHost READ isOutsideHost NOTIFY tearOffStateChanged)

  public:
    static constexpr double startDistance = 8;
    static constexpr double frameMargin = 4;

    explicit TanuTearOffDragRegion(QQuickItem* parent = nullptr);
    ~TanuTearOffDragRegion() override;

    std::function<QPointF()> screenMouseLocationProvider;
    bool isOutsideHost() const { return isOutsideHost_; }
    bool isTracking() const { return isTracking_; }

  signals:
    void tearOffStateChanged(bool isOutsideHost);
    void tearOffDropped(const QPointF& screenPoint);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

  private:
    void cleanUp();

    bool isTracking_ = false;
    bool isOutsideHost_ = false;
    QPointF startScreenPoint_;
    bool pushedCursor_ = false;
};

} // namespace tanu::kit::ui
