#pragma once

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageSurface.h"

#include <memory>

namespace tanu::platform {

// An 8-bit RGB raster (no alpha) that starts opaque white, with a drawing
// context over it. The context starts in pixel space (origin top left, y
// down); call context().flipVertically(height) for a y-up page space.
class Bitmap {
  public:
    // Throws GraphicsError for sides below 1 or above ImageSurface::maxSide,
    // or when the memory cannot be had.
    Bitmap(int width, int height);
    ~Bitmap();
    Bitmap(Bitmap&&) noexcept;
    Bitmap& operator=(Bitmap&&) noexcept;

    int width() const { return surface_->width(); }
    int height() const { return surface_->height(); }
    GraphicsContext& context() { return *context_; }
    // Finishes drawing and gives the pixels.
    ImageSurface& surface();
    const ImageSurface& surface() const;

  private:
    std::unique_ptr<ImageSurface> surface_;
    std::unique_ptr<GraphicsContext> context_;
};

} // namespace tanu::platform
