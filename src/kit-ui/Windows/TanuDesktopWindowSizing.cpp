/*
 * Derives a window's minimum size from a preference and the screen's available area, then applies
 * it. The calculation itself touches no window; apply supplies the screen's numbers, sets the
 * minimum and may enlarge the window. Growth is worked out with y up and converted back, so the
 * lower edge stays in place and the upper one moves.
 */
#include "kit-ui/Windows/TanuDesktopWindowSizing.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace tanu::kit::ui {

platform::Size TanuDesktopWindowSizing::resolveMinimumSize(double preferredMinWidth, double preferredMinHeight,
                                                           double screenVisibleWidth, double screenVisibleHeight)
{
    // A 1000 by 700 area gives caps of 976 by 660, so a preference of 1200 by 600 becomes 976 by
    // 600. An 800 by 500 area would give 776 by 460, which is raised to 880 by 520.
    const double capWidth = std::max(std::floor(screenVisibleWidth - 24), 880.0);
    const double capHeight = std::max(std::floor(screenVisibleHeight - 40), 520.0);
    return {capWidth < preferredMinWidth ? capWidth : preferredMinWidth,
            capHeight < preferredMinHeight ? capHeight : preferredMinHeight};
}

platform::Rect TanuDesktopWindowSizing::expanded(const platform::Rect& frame, platform::Size minimum)
{
    return {frame.x, frame.y, std::max(frame.width, minimum.width), std::max(frame.height, minimum.height)};
}

platform::Size TanuDesktopWindowSizing::apply(QWindow& window, double preferredMinWidth, double preferredMinHeight,
                                              bool expandCurrentFrameIfSmaller)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRectF visible = screen ? QRectF(screen->availableGeometry()) : QRectF(0, 0, 1440, 900);
    const platform::Size minimum =
        resolveMinimumSize(preferredMinWidth, preferredMinHeight, visible.width(), visible.height());
    window.setMinimumSize(QSize(int(std::lround(minimum.width)), int(std::lround(minimum.height))));
    const QRect frame = window.geometry();
    // One short side is enough to enter; the side that is already large enough keeps its length.
    if (expandCurrentFrameIfSmaller && (frame.width() < minimum.width || frame.height() < minimum.height)) {
        const double primaryHeight =
            QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().height() : 900;
        // Both conversions must use the same height or the window would shift. With 900, a window
        // at Qt y 200 and 400 high has its lower edge at 300; grown to 520 high, it returns to Qt
        // y 80.
        const auto up = TanuPanelPlacement::fromQt(
            {double(frame.x()), double(frame.y()), double(frame.width()), double(frame.height())}, primaryHeight);
        const auto grown = TanuPanelPlacement::toQt(expanded(up, minimum), primaryHeight);
        window.setGeometry(QRect(int(std::lround(grown.x)), int(std::lround(grown.y)), int(std::lround(grown.width)),
                                 int(std::lround(grown.height))));
    }
    return minimum;
}

} // namespace tanu::kit::ui
