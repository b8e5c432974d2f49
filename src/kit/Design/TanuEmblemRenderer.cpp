/*
 * Turns an app identity into an emblem, either drawn straight into a caller's context or
 * rasterised in white glass. Image requests are first reduced to a pixel count and a key, then
 * looked up in one process-wide cache; a miss renders a bitmap and offers it to the cache, which
 * decides which copy is handed out. PNG requests use the same rasteriser but bypass the cache and
 * the size rules. The cache lock is held only for lookups and inserts, not while drawing.
 */
#include "kit/Design/TanuEmblemRenderer.h"

#include "kit/Design/TanuEmblemArtworkMedia.h"
#include "kit/Design/TanuEmblemArtworkProductivity.h"
#include "kit/Design/TanuEmblemArtworkSystemNet.h"
#include "kit/Design/TanuFlatCanvas.h"
#include "kit/Design/TanuFlatDraw.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsError.h"

#include <cmath>
#include <list>
#include <mutex>
#include <unordered_map>

namespace tanu::kit {

namespace {

using Media = TanuEmblemArtworkMedia;

// The screen with a play triangle and a recording dot.
void drawScreenCast(platform::GraphicsContext& context, const TanuEmblemTone& tone)
{
    // The frame goes first because the triangle and dot are painted over it.
    TanuFlatDraw::displayFrame(context, tone);
    const TanuFlatCanvas canvas(context, tone);
    canvas.fill(TanuPath().moveTo(44, 36.5).lineTo(60, 44.5).lineTo(44, 52.5).close(), tone.primary());
    canvas.fill(TanuPath::ellipse(27.8, 30.3, 6.4, 6.4), tone.accent());
}

// Least recently used images go first once the count limit is reached.
class ImageCache {
  public:
    std::shared_ptr<const TanuEmblemImage> find(const std::string& key)
    {
        // Even a lookup needs the lock, since a hit reorders the list.
        std::lock_guard lock(mutex_);
        auto it = index_.find(key);
        if (it == index_.end())
            return nullptr;
        // Splicing moves the node to the front without copying it, so the iterator held in index_
        // stays valid.
        order_.splice(order_.begin(), order_, it->second);
        return it->second->second;
    }

    // Stores the image unless another thread stored one first; returns the stored one.
    std::shared_ptr<const TanuEmblemImage> insert(const std::string& key, std::shared_ptr<const TanuEmblemImage> image)
    {
        std::lock_guard lock(mutex_);
        // Two threads can miss on the same key and both render it. The first insert wins and the
        // later caller gets that image, so its own copy is dropped.
        if (auto it = index_.find(key); it != index_.end())
            return it->second->second;
        order_.emplace_front(key, std::move(image));
        index_[key] = order_.begin();
        // Each insert adds one entry, so removing one is enough: the 257th pushes out the entry at
        // the back. The index entry goes first because its key is read from the list node. Callers
        // still holding the evicted image keep it alive through their shared pointer.
        if (order_.size() > TanuEmblemRenderer::cacheCountLimit) {
            index_.erase(order_.back().first);
            order_.pop_back();
        }
        return order_.front().second;
    }

  private:
    using Entry = std::pair<std::string, std::shared_ptr<const TanuEmblemImage>>;
    std::mutex mutex_;
    std::list<Entry> order_;
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

// At least 10 points; a size that is not a finite number counts as 10.
double effectivePointSize(double pointSize)
{
    // The finite test is needed because std::max alone would let infinity through.
    return std::isfinite(pointSize) ? std::max(pointSize, 10.0) : 10;
}

ImageCache& imageCache()
{
    // Built on first use; the language makes this initialisation happen once even when threads
    // race to it.
    static ImageCache cache;
    return cache;
}

} // namespace

// Tries the productivity family, then the cases below, then the system-and-network family, whose
// answer is the final result. A new identity needs a case here or in one of those two families,
// otherwise it falls through to false.
bool TanuEmblemRenderer::drawFlatEmblem(TanuAppIdentity app, platform::GraphicsContext& context,
                                        const TanuEmblemTone& tone)
{
    if (TanuEmblemArtworkProductivity::draw(app, context, tone))
        return true;
    switch (app) {
    case TanuAppIdentity::tanuMusic:
        Media::drawTanuMusic(context, tone);
        return true;
    case TanuAppIdentity::tanuMixer:
        Media::drawTanuMixer(context, tone);
        return true;
    case TanuAppIdentity::tanuPodcast:
        Media::drawTanuPodcast(context, tone);
        return true;
    case TanuAppIdentity::tanuScreenCast:
        drawScreenCast(context, tone);
        return true;
    case TanuAppIdentity::tanuPhotos:
        Media::drawTanuPhotos(context, tone);
        return true;
    case TanuAppIdentity::tanuVideo:
        Media::drawTanuVideo(context, tone);
        return true;
    case TanuAppIdentity::tanuCamera:
        Media::drawTanuCamera(context, tone);
        return true;
    case TanuAppIdentity::tanuPDF:
        Media::drawTanuPDF(context, tone);
        return true;
    case TanuAppIdentity::tanuDraw:
        Media::drawTanuDraw(context, tone);
        return true;
    case TanuAppIdentity::tanuPalette:
        Media::drawTanuPalette(context, tone);
        return true;
    case TanuAppIdentity::tanuFonts:
        Media::drawTanuFonts(context, tone);
        return true;
    case TanuAppIdentity::tanuIcons:
        Media::drawTanuIcons(context, tone);
        return true;
    case TanuAppIdentity::tanuRadio:
        Media::drawTanuRadio(context, tone);
        return true;
    case TanuAppIdentity::tanuVoice:
        Media::drawTanuVoice(context, tone);
        return true;
    case TanuAppIdentity::tanuReader:
        Media::drawTanuReader(context, tone);
        return true;
    case TanuAppIdentity::tanuAnimate:
        Media::drawTanuAnimate(context, tone);
        return true;
    case TanuAppIdentity::tanuSubtitles:
        Media::drawTanuSubtitles(context, tone);
        return true;
    default:
        break;
    }
    return TanuEmblemArtworkSystemNet::draw(app, context, tone);
}

platform::ImageSurface TanuEmblemRenderer::makeBitmap(TanuAppIdentity app, int pixelSize)
{
    // The inner block ends the guard and then the context before the bitmap is flushed and
    // returned.
    platform::ImageSurface bitmap(pixelSize, pixelSize, platform::ImageSurface::Format::argb32);
    {
        platform::GraphicsContext context(bitmap);
        // (50, 50) at the centre; 60 design units span 88 % of the side.
        const double half = pixelSize / 2.0, scale = pixelSize * 0.88 / 60;
        // The last transform applies to points first: the design centre moves to the origin, is
        // scaled, then lands mid-bitmap. At 100 pixels the scale is about 1.467, so design x 20
        // maps to 6 and x 80 to 94.
        platform::GraphicsStateGuard guard(context);
        // The emblem is composed as one group, so its knocked-out details cut into its own shapes
        // before the result reaches the bitmap.
        context.beginTransparencyLayer();
        context.translate(half, half);
        context.scale(scale, scale);
        context.translate(-50, -50);
        drawFlatEmblem(app, context, TanuEmblemTone::whiteGlass());
        context.endTransparencyLayer();
        context.flush();
    }
    bitmap.flush();
    return bitmap;
}

int TanuEmblemRenderer::pixelCount(double pointSize, double scale)
{
    const double points = effectivePointSize(pointSize);
    // A scale that is not a number fails both comparisons and counts as 3.
    const double factor = scale >= 1 && scale < 3 ? scale : (scale < 1 ? 1 : 3);
    // Sizes past the largest raster are held at it.
    const double pixels = std::min(std::round(points * factor), double(platform::ImageSurface::maxSide));
    // The upper cap comes before the cast, as converting a double beyond the range of int is
    // undefined. For example, 4 points at scale 1 become 10, then 16 pixels; 18.5 points at scale
    // 2 give 37.
    return std::max(static_cast<int>(pixels), 16);
}

// The suffix keeps template and glass requests apart although their pixels are drawn alike,
// because the cached object also carries the isTemplate flag.
std::string TanuEmblemRenderer::cacheKey(TanuAppIdentity app, int pixels, bool asTemplate)
{
    return std::string(app.rawValue()) + "_" + std::to_string(pixels) + (asTemplate ? "_tpl" : "_glass");
}

std::shared_ptr<const TanuEmblemImage> TanuEmblemRenderer::image(TanuAppIdentity app, double pointSize, double scale,
                                                                 bool asTemplate)
{
    const int pixels = pixelCount(pointSize, scale);
    const std::string key = cacheKey(app, pixels, asTemplate);
    if (auto cached = imageCache().find(key))
        return cached;
    auto image = std::make_shared<TanuEmblemImage>();
    // If rendering throws, the exception reaches the caller and nothing has been cached.
    image->bitmap = std::make_shared<const platform::ImageSurface>(makeBitmap(app, pixels));
    image->pointSize = effectivePointSize(pointSize);
    image->isTemplate = asTemplate;
    return imageCache().insert(key, std::move(image));
}

std::optional<std::vector<unsigned char>> TanuEmblemRenderer::pngData(TanuAppIdentity app, int pixelSize)
{
    // Unlike image(), a size out of range is refused rather than clamped, so 8 pixels really gives
    // an 8-pixel PNG.
    if (pixelSize < 1 || pixelSize > platform::ImageSurface::maxSide)
        return std::nullopt;
    try {
        auto bytes = makeBitmap(app, pixelSize).pngData();
        if (bytes.empty())
            return std::nullopt;
        return bytes;
    } catch (const platform::GraphicsError&) {
        // Only graphics errors become an empty result; other exceptions still propagate.
        return std::nullopt;
    }
}

} // namespace tanu::kit
