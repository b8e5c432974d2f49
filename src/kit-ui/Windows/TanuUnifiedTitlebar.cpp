#include "kit-ui/Windows/TanuUnifiedTitlebar.h"

#include <algorithm>

namespace tanu::kit::ui {

TanuUnifiedTitlebar::TanuUnifiedTitlebar(QObject* parent) : QObject(parent) {}

void TanuUnifiedTitlebar::setWindow(QQuickWindow* window)
{
    if (window_ == window)
        return;
    if (visibility_)
        disconnect(visibility_);
    window_ = window;
    if (window_) {
        // Client-side decorations: the window manager draws no title bar; the
        // kit's buttons and header take its place. Styling twice changes nothing.
        window_->setFlag(Qt::FramelessWindowHint, true);
        if (window_->color() == QColor(Qt::white))
            window_->setColor(QColor(0x15, 0x12, 0x2a));
        visibility_ = connect(window_, &QWindow::visibilityChanged, this, [this] { measure(); });
    }
    emit windowChanged();
    measure();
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
