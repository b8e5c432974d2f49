#pragma once

#include <optional>
#include <span>

namespace tanu::kit::ui {

// Where a floating panel goes, worked out in screen space with y up (origin
// at the lower left of the primary screen), and the one adapter to and from
// Qt's screen space (y down from the primary screen's top).
class TanuPanelPlacement {
  public:
    struct Rect {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
        friend bool operator==(const Rect&, const Rect&) = default;
    };
    struct Point {
        double x = 0;
        double y = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };
    struct Screen {
        Rect frame;
        Rect visibleFrame;
    };

    // The panel's origin (lower-left corner) centred on a visible frame: 40
    // points above the centre, never closer than 24 points to its bottom.
    static Point centred(const Rect& visibleFrame, double width, double height);
    // The screen under the pointer, else the main screen, else the first; none without screens.
    static std::optional<Screen> activeScreen(std::span<const Screen> screens, std::optional<size_t> mainScreen,
                                              Point pointer);

    // y-up ↔ Qt: `primaryHeight` is the height of the primary screen.
    static Rect fromQt(const Rect& qtRect, double primaryHeight);
    static Rect toQt(const Rect& upRect, double primaryHeight);
    static Point pointFromQt(Point qtPoint, double primaryHeight);
};

} // namespace tanu::kit::ui
