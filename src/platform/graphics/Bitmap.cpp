/*
 * Pairs an RGB surface with a drawing context over it. The surface is painted white before the
 * context exists, and both accessors flush the context first, then the surface, so pending drawing
 * is in the pixels handed out.
 */
#include "platform/graphics/Bitmap.h"

namespace tanu::platform {

Bitmap::Bitmap(int width, int height)
    : surface_(std::make_unique<ImageSurface>(width, height, ImageSurface::Format::rgb24))
{
    surface_->fill({1, 1, 1, 1});
    context_ = std::make_unique<GraphicsContext>(*surface_);
}

Bitmap::~Bitmap() = default;
Bitmap::Bitmap(Bitmap&&) noexcept = default;
Bitmap& Bitmap::operator=(Bitmap&&) noexcept = default;

ImageSurface& Bitmap::surface()
{
    if (context_)
        context_->flush();
    surface_->flush();
    return *surface_;
}

const ImageSurface& Bitmap::surface() const
{
    if (context_)
        context_->flush();
    surface_->flush();
    return *surface_;
}

} // namespace tanu::platform
