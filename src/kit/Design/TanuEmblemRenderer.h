#pragma once

#include "kit/Design/TanuAppIdentity.h"
#include "kit/Design/TanuEmblemImage.h"
#include "kit/Design/TanuEmblemTone.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tanu::platform {
class GraphicsContext;
}

namespace tanu::kit {

// Draws, rasterises and caches the product emblems. Safe to call from any thread.
class TanuEmblemRenderer {
  public:
    static constexpr size_t cacheCountLimit = 256;

    // Draws the product's emblem in design coordinates (100 × 100, y down);
    // true when a drawing routine drew it.
    static bool drawFlatEmblem(TanuAppIdentity app, platform::GraphicsContext& context, const TanuEmblemTone& tone);

    // The cached emblem image for a view of `pointSize` points at a display
    // scale: the point size is at least 10, the scale 1 to 3, the pixel count
    // at least 16. Requests with the same pixel count share one image.
    static std::shared_ptr<const TanuEmblemImage> image(TanuAppIdentity app, double pointSize, double scale,
                                                        bool asTemplate);

    // PNG bytes of a freshly rendered emblem; none when the size cannot be
    // rasterised or the encoding fails.
    static std::optional<std::vector<unsigned char>> pngData(TanuAppIdentity app, int pixelSize);

    // The size rules of image(): the pixel count and the cache key.
    static int pixelCount(double pointSize, double scale);
    static std::string cacheKey(TanuAppIdentity app, int pixels, bool asTemplate);

  private:
    static platform::ImageSurface makeBitmap(TanuAppIdentity app, int pixelSize);
};

} // namespace tanu::kit
