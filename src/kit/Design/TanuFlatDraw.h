#pragma once

#include "kit/Design/TanuEmblemTone.h"

namespace tanu::platform {
class GraphicsContext;
}

namespace tanu::kit {

// Shapes several products' emblems share, in the 100-unit design space.
class TanuFlatDraw {
  public:
    // A screen on a stand.
    static void displayFrame(platform::GraphicsContext& context, const TanuEmblemTone& tone);
    // A page with a folded top-right corner.
    static void foldedSheet(platform::GraphicsContext& context, const TanuEmblemTone& tone);
    // A shield split down the middle into a full and a half-opacity half.
    static void splitShield(platform::GraphicsContext& context, const TanuEmblemTone& tone);
};

} // namespace tanu::kit
