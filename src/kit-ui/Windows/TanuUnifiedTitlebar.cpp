/*
 * Turns a QQuickWindow into a frameless one that resizes from its own edges, and derives the
 * layout metrics of its top edge from reported button rectangles. setWindow() attaches an event
 * filter and signal connections to one window at a time, after undoing those of the window before.
 * From then on mouse events go through eventFilter() to resizeEdges(), which picks the edges for
 * the cursor and for the system resize. Button reports and visibility changes both lead to
 * measure(), which signals only a changed result. Activation leads, one event-loop turn later, to
 * clearing the initial focus.
 */
#include "kit-ui/Windows/TanuUnifiedTitlebar.h"

#include "kit-ui/Windows/TanuInitialFocusSink.h"

#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace tanu::kit::ui {

TanuUnifiedTitlebar::TanuUnifiedTitlebar(QObject* parent) : QObject(parent) {}

void TanuUnifiedTitlebar::setWindow(QQuickWindow* window)
{
    if (window_ == window)
        return;
    for (const auto& connection : connections_)
        disconnect(connection);
    connections_.clear();
    if (window_) {
        window_->removeEventFilter(this);
        // Must run while window_ still points at the old window, or a resize cursor would stay on
        // it.
        showResizeCursor({});
    }
    window_ = window;
    hasClearedInitialFocus_ = false;
    if (window_) {
        // Client-side decorations: the window manager draws no title bar; the
        // kit's buttons and header take its place, and the edges resize the
        // window (see eventFilter). Styling twice changes nothing.
        window_->setFlag(Qt::FramelessWindowHint, true);
        // White is what a QQuickWindow starts with, so another colour chosen by the program stays.
        if (window_->color() == QColor(Qt::white))
            window_->setColor(QColor(0x15, 0x12, 0x2a));
        window_->installEventFilter(this);
        TanuInitialFocusSink::installIfNeeded(window_);
        connections_ << connect(window_, &QWindow::visibilityChanged, this, [this] { measure(); });
        // A turn later, once the window's own focus handling is done.
        auto clearLater = [this] { QTimer::singleShot(0, this, [this] { clearSpuriousInitialFocusIfNeeded(); }); };
        connections_ << connect(window_, &QWindow::activeChanged, this, clearLater);
        // Each showing clears once.
        connections_ << connect(window_, &QWindow::visibleChanged, this, [this, clearLater] {
            if (window_ && !window_->isVisible())
                hasClearedInitialFocus_ = false;
            else
                clearLater();
        });
        // The window may already be active, in which case no activeChanged would come to trigger
        // the clearing.
        clearLater();
    }
    emit windowChanged();
    measure();
}

void TanuUnifiedTitlebar::clearSpuriousInitialFocusIfNeeded()
{
    if (hasClearedInitialFocus_ || !window_ || !window_->isActive())
        return;
    // Set before the sink is looked up, so a showing gets one attempt whatever its outcome;
    // setWindow() and hiding the window reset it.
    hasClearedInitialFocus_ = true;
    TanuInitialFocusSink* sink = TanuInitialFocusSink::installIfNeeded(window_);
    if (!sink)
        return;
    QQuickItem* focus = window_->activeFocusItem();
    // Text editors are matched by class name, which takes in types derived from them; focus on the
    // content item is treated like no focus at all.
    if (focus && focus != window_->contentItem() &&
        (focus == sink || focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit")))
        return;
    sink->forceActiveFocus(Qt::OtherFocusReason);
}

// A side counts within 6 points of it, and a side found that way widens the reach for its
// neighbours to 12. In an 800 by 600 window, (3, 10) gives left and top, (3, 20) gives left alone,
// and (10, 10) gives nothing, since neither coordinate is inside the 6-point band.
Qt::Edges TanuUnifiedTitlebar::resizeEdges(QPointF p, QSizeF size, Qt::WindowStates states)
{
    if (states & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return {};
    if (p.x() < 0 || p.y() < 0 || p.x() >= size.width() || p.y() >= size.height())
        return {};
    auto near = [](double at, double length, double margin) { return std::pair{at < margin, at >= length - margin}; };
    const auto [left, right] = near(p.x(), size.width(), resizeMargin);
    const auto [top, bottom] = near(p.y(), size.height(), resizeMargin);
    if (!(left || right || top || bottom))
        return {};
    // Along an edge, the corner's part takes the other edge too.
    const auto [cornerLeft, cornerRight] = near(p.x(), size.width(), 2 * resizeMargin);
    const auto [cornerTop, cornerBottom] = near(p.y(), size.height(), 2 * resizeMargin);
    Qt::Edges edges;
    if (left || ((top || bottom) && cornerLeft))
        edges |= Qt::LeftEdge;
    if (right || ((top || bottom) && cornerRight))
        edges |= Qt::RightEdge;
    if (top || ((left || right) && cornerTop))
        edges |= Qt::TopEdge;
    if (bottom || ((left || right) && cornerBottom))
        edges |= Qt::BottomEdge;
    return edges;
}

void TanuUnifiedTitlebar::showResizeCursor(Qt::Edges edges)
{
    if (!window_)
        return;
    if (!edges) {
        // Unsetting only a cursor that was set here leaves alone one that other code gave the
        // window.
        if (resizeCursorShown_)
            window_->unsetCursor();
        resizeCursorShown_ = false;
        return;
    }
    Qt::CursorShape shape = Qt::SizeAllCursor;
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical)
        shape = (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
                    ? Qt::SizeFDiagCursor
                    : Qt::SizeBDiagCursor;
    else
        shape = horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    window_->setCursor(shape);
    resizeCursorShown_ = true;
}

bool TanuUnifiedTitlebar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() == Qt::NoButton)
            showResizeCursor(resizeEdges(mouse->position(), window_->size(), window_->windowStates()));
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const Qt::Edges edges = resizeEdges(mouse->position(), window_->size(), window_->windowStates());
        // The window manager resizes the window while the button is held.
        if (!edges || !window_->startSystemResize(edges))
            return false;
        emit resizeStarted();
        // Swallowing the press keeps items under the band from reacting to it; if the system
        // resize is refused, the press goes on to them as usual.
        return true;
    }
    case QEvent::Leave:
        showResizeCursor({});
        return false;
    default:
        return false;
    }
}

void TanuUnifiedTitlebar::setMode(Mode mode)
{
    mode_ = mode;
    emit windowChanged();
}

void TanuUnifiedTitlebar::reportButtons(const QVariantList& rects)
{
    buttons_.clear();
    for (const QVariant& rect : rects)
        buttons_ << rect.toRectF();
    measure();
}

void TanuUnifiedTitlebar::measure()
{
    const bool fullScreen = window_ && window_->visibility() == QWindow::FullScreen;
    double maxX = 0, bottom = 0, centre = 0;
    for (const QRectF& r : buttons_) {
        if (r.width() <= 0 || r.height() <= 0)
            continue;
        maxX = std::max(maxX, r.right());
        bottom = std::max(bottom, r.bottom());
        // The centre comes from the last usable rectangle, while the right and bottom ends are the
        // largest of all. With no usable one, all three stay 0 and calculate() takes its fallbacks
        // outside full screen.
        centre = (r.top() + r.bottom()) / 2;
    }
    const auto measured =
        TanuUnifiedTitlebarMetrics::calculate(maxX, centre, bottom, fullScreen, fullscreenLeading_, trafficLightGap_);
    if (measured == metrics_)
        return;
    metrics_ = measured;
    emit metricsChanged();
}

} // namespace tanu::kit::ui
