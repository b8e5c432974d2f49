/*
 * Works out how much room content leaves for the window buttons, from their measured geometry or,
 * where a value is 0 or less, from fixed fallbacks.
 */
#include "kit-ui/Windows/TanuUnifiedTitlebarMetrics.h"

#include <cmath>

namespace tanu::kit::ui {

TanuUnifiedTitlebarMetrics TanuUnifiedTitlebarMetrics::calculate(double trafficLightMaxX, double centerY,
                                                                 double bottomY, bool isFullScreen,
                                                                 double fullscreenLeading, double gap,
                                                                 double sidebarVerticalGap)
{
    if (isFullScreen)
        return {fullscreenLeading, 26, 0, fullscreenLeading, true};
    TanuUnifiedTitlebarMetrics m;
    // Rounded up, so content keeps at least the gap: a right end of 70.5 with a gap of 14 gives
    // 85.
    m.leadingClearance = trafficLightMaxX > 0 ? std::ceil(trafficLightMaxX + gap) : fallbackLeadingClearance;
    m.trafficLightCenterY = centerY > 0 ? centerY : 26;
    m.trafficLightBottomY = bottomY > 0 ? bottomY : 23;
    m.sidebarTopClearance = std::ceil(m.trafficLightBottomY + sidebarVerticalGap);
    m.isFullScreen = false;
    return m;
}

} // namespace tanu::kit::ui
