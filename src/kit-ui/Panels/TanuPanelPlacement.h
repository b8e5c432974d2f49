#pragma once

#include "platform/graphics/Geometry.h"

#include <optional>
#include <span>

namespace tanu::kit::ui {

// Where a floating panel goes, worked out in screen space with y up (origin
// at the lower left of the primary screen), and the one adapter to and from
// Qt's screen space (y down from the primary screen's top).
class TanuPanelPlacement {
  public:
    struct Screen {
        platform::Rect frame;
        platform::Rect visibleFrame;
    };

    // The panel's origin (lower-left corner) centred on a visible frame: 40
    // points above the centre, never closer than 24 points to its bottom.
    static platform::Point centred(const platform::Rect& visibleFrame, double width, double height);
    // The screen under the pointer, else the main screen, else the first; none without screens.
    static std::optional<Screen> activeScreen(std::span<const Screen> screens, std::optional<size_t> mainScreen,
                                              platform::Point pointer);

    // y-up ↔ Qt: `primaryHeight` is the height of the primary screen.
    static platform::Rect fromQt(const platform::Rect& qtRect, double primaryHeight);
    static platform::Rect toQt(const platform::Rect& upRect, double primaryHeight);
    static platform::Point pointFromQt(platform::Point qtPoint, double primaryHeight);
};

} // namespace tanu::kit::ui
