#pragma once

namespace tanu::kit::ui {

// How a suite window dresses its top edge: the kit's own empty header (the
// window buttons over a header of standard height) or a sidebar that runs
// the full height of the window under the buttons.
enum class TanuUnifiedTitlebarMode { unifiedHeader, fullHeightSidebar };

// Where the window buttons sit, so content leaves room for them. Lengths in
// points, vertical values measured down from the window's top edge.
struct TanuUnifiedTitlebarMetrics {
    double leadingClearance = 93;
    double trafficLightCenterY = 26;
    double trafficLightBottomY = 33;
    double sidebarTopClearance = 37;
    bool isFullScreen = false;

    static constexpr double standardHeight = 52;
    static constexpr double fallbackLeadingClearance = 93;
    static constexpr double fullscreenLeadingMargin = 16;
    static constexpr double trafficLightGap = 14;
    static constexpr double sidebarTrafficLightVerticalGap = 14;

    friend bool operator==(const TanuUnifiedTitlebarMetrics&, const TanuUnifiedTitlebarMetrics&) = default;

    // From measured button geometry: 0 (or less) for a value means "not
    // measured" and takes the fallback (93, 26, 23).
    static TanuUnifiedTitlebarMetrics calculate(double trafficLightMaxX, double trafficLightCenterY,
                                                double trafficLightBottomY, bool isFullScreen, double fullscreenLeading,
                                                double gap, double sidebarVerticalGap = sidebarTrafficLightVerticalGap);
};

} // namespace tanu::kit::ui
