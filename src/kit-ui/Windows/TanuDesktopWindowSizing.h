#pragma once

#include "kit-ui/Panels/TanuPanelPlacement.h"
#include "platform/graphics/Geometry.h"

class QWindow;

namespace tanu::kit::ui {

// The minimum size of a desktop window: a preference is reduced to fit the
// screen's available area (24 by 40 points less), but that reduction never
// goes below 880 × 520; a preference already smaller is kept.
class TanuDesktopWindowSizing {
  public:
    TanuDesktopWindowSizing() = delete;

    static platform::Size resolveMinimumSize(double preferredMinWidth, double preferredMinHeight,
                                             double screenVisibleWidth, double screenVisibleHeight);
    // A window at `frame` (y up, origin at its lower-left corner) grown to at
    // least `minimum`: the origin stays, so it grows up and to the right.
    static platform::Rect expanded(const platform::Rect& frame, platform::Size minimum);

    // Sets the window's minimum size against its screen (else the primary
    // one, else a 1440 × 900 area) and, when asked, grows a smaller window.
    static platform::Size apply(QWindow& window, double preferredMinWidth, double preferredMinHeight,
                                bool expandCurrentFrameIfSmaller);
};

} // namespace tanu::kit::ui
