/*
 * Places a floating panel and converts geometry between Qt's y-down screen space and the y-up
 * space used here. The functions are pure and share no state, so a caller must pass the same
 * primary screen height to each conversion.
 */
#include "kit-ui/Panels/TanuPanelPlacement.h"

#include <algorithm>

namespace tanu::kit::ui {

using platform::Point;
using platform::Rect;

Point TanuPanelPlacement::centred(const Rect& v, double width, double height)
{
    const double midX = v.x + v.width / 2, midY = v.y + v.height / 2;
    // On a frame at y 0 and 800 high, a 200-high panel gets 400 - 100 + 40 = 340, while a 900-high
    // one would get -10 and is held at 24.
    return {midX - width / 2, std::max(midY - height / 2 + 40, v.y + 24)};
}

std::optional<TanuPanelPlacement::Screen>
TanuPanelPlacement::activeScreen(std::span<const Screen> screens, std::optional<size_t> mainScreen, Point pointer)
{
    for (const auto& screen : screens)
        if (screen.frame.contains(pointer))
            return screen;
    // An index left over from a larger screen list falls through to the first screen.
    if (mainScreen && *mainScreen < screens.size())
        return screens[*mainScreen];
    if (!screens.empty())
        return screens.front();
    return std::nullopt;
}

Rect TanuPanelPlacement::fromQt(const Rect& r, double primaryHeight)
{
    return {r.x, primaryHeight - (r.y + r.height), r.width, r.height};
}

Rect TanuPanelPlacement::toQt(const Rect& r, double primaryHeight)
{
    return {r.x, primaryHeight - (r.y + r.height), r.width, r.height};
}

Point TanuPanelPlacement::pointFromQt(Point p, double primaryHeight)
{
    return {p.x, primaryHeight - p.y};
}

} // namespace tanu::kit::ui
