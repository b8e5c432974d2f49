#pragma once

#include "kit/Design/TanuAppIdentity.h"
#include "kit/Design/TanuEmblemTone.h"

namespace tanu::platform {
class GraphicsContext;
}

namespace tanu::kit {

// The emblems of the productivity family (identity positions 0–34).
class TanuEmblemArtworkProductivity {
  public:
    // Draws the emblem and returns true for a productivity identity; leaves the
    // context untouched and returns false for any other.
    static bool draw(TanuAppIdentity app, platform::GraphicsContext& context, const TanuEmblemTone& tone);
};

} // namespace tanu::kit
