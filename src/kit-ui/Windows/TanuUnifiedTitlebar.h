#pragma once

#include "kit-ui/Windows/TanuUnifiedTitlebarMetrics.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace tanu::kit::ui {

// The suite's window chrome for one window: the window draws its own
// decorations (no title bar of the window manager; the content runs up to
// the top edge, dark), the window buttons are the kit's TanuWindowButtons,
// and the titlebar metrics follow the buttons' geometry and full screen.
// The metrics change (and `metricsChanged()` fires) only when a value moves.
// The window stays resizable from every edge and corner (the window
// manager's resize, started from a band `resizeMargin` wide along the
// edges), and the first time it becomes active in each showing a control
// that took the focus on its own loses it to the window's
// TanuInitialFocusSink; focus in text stays.
// QML: `TanuUnifiedTitlebar { id: titlebar; window: root }`, then
// `TanuWindowButtons { titlebar: titlebar }` and
// `TanuUnifiedHeaderBar { titlebar: titlebar }`. Main thread only.
class TanuUnifiedTitlebar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY windowChanged)
    Q_PROPERTY(double fullscreenLeading MEMBER fullscreenLeading_ NOTIFY windowChanged)
    Q_PROPERTY(double trafficLightGap MEMBER trafficLightGap_ NOTIFY windowChanged)
    Q_PROPERTY(double leadingClearance READ leadingClearance NOTIFY metricsChanged)
    Q_PROPERTY(double trafficLightCenterY READ trafficLightCenterY NOTIFY metricsChanged)
    Q_PROPERTY(double trafficLightBottomY READ trafficLightBottomY NOTIFY metricsChanged)
    Q_PROPERTY(double sidebarTopClearance READ sidebarTopClearance NOTIFY metricsChanged)
    Q_PROPERTY(bool isFullScreen READ isFullScreen NOTIFY metricsChanged)
    Q_PROPERTY(double standardHeight READ standardHeight CONSTANT)

  public:
    enum Mode { UnifiedHeader, FullHeightSidebar };
    Q_ENUM(Mode)

    explicit TanuUnifiedTitlebar(QObject* parent = nullptr);

    QQuickWindow* window() const { return window_; }
    void setWindow(QQuickWindow* window);
    Mode mode() const { return mode_; }
    void setMode(Mode mode);

    const TanuUnifiedTitlebarMetrics& metrics() const { return metrics_; }
    double leadingClearance() const { return metrics_.leadingClearance; }
    double trafficLightCenterY() const { return metrics_.trafficLightCenterY; }
    double trafficLightBottomY() const { return metrics_.trafficLightBottomY; }
    double sidebarTopClearance() const { return metrics_.sidebarTopClearance; }
    bool isFullScreen() const { return metrics_.isFullScreen; }
    double standardHeight() const { return TanuUnifiedTitlebarMetrics::standardHeight; }

    // The band along the edges that resizes the window.
    static constexpr double resizeMargin = 6;
    // The edges a press at `position` resizes in a window of `size`: a
    // corner within twice the margin of it, none for a maximised or full-screen window.
    static Qt::Edges resizeEdges(QPointF position, QSizeF size, Qt::WindowStates states);

    // The shown window buttons' rectangles in the window (y down from the
    // top edge); hidden or empty ones are left out by the caller or by size.
    Q_INVOKABLE void reportButtons(const QVariantList& rects);

  signals:
    void windowChanged();
    void metricsChanged();
    // The window manager took over a resize from an edge.
    void resizeStarted();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void measure();
    void clearSpuriousInitialFocusIfNeeded();
    void showResizeCursor(Qt::Edges edges);

    QPointer<QQuickWindow> window_;
    Mode mode_ = UnifiedHeader;
    double fullscreenLeading_ = TanuUnifiedTitlebarMetrics::fullscreenLeadingMargin;
    double trafficLightGap_ = TanuUnifiedTitlebarMetrics::trafficLightGap;
    QList<QRectF> buttons_;
    TanuUnifiedTitlebarMetrics metrics_;
    QList<QMetaObject::Connection> connections_;
    bool hasClearedInitialFocus_ = false;
    bool resizeCursorShown_ = false;
};

} // namespace tanu::kit::ui
