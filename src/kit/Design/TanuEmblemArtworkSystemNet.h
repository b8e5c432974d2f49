#pragma once

#include "kit/Design/TanuAppIdentity.h"
#include "kit/Design/TanuEmblemTone.h"

namespace tanu::platform {
class GraphicsContext;
}

namespace tanu::kit {

// The emblems of the system-and-network family (identity positions 52–90).
class TanuEmblemArtworkSystemNet {
  public:
    // Draws the emblem and returns true for a system-and-network identity; leaves the
    // context untouched and returns false for any other.
    static bool draw(TanuAppIdentity app, platform::GraphicsContext& context, const TanuEmblemTone& tone);
};

} // namespace tanu::kit
