#pragma once

// Private to the platform layer (tanu_platform): the cairo state behind the
// graphics types, for the layers of the platform that draw through it (text,
// image, ocr, pdf).
#ifndef TANU_PLATFORM_INTERNAL
#error "GraphicsInternals.h is private to the platform layer"
#endif

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageSurface.h"

#include <cairo.h>

#include <memory>
#include <vector>

namespace tanu::platform {

// The cairo context of a GraphicsContext and what it keeps alive.
class GraphicsContext::Members {
  public:
    // Throws GraphicsError when cairo cannot draw into the surface.
    explicit Members(cairo_surface_t* surface);
    ~Members();
    Members(const Members&) = delete;
    Members& operator=(const Members&) = delete;

    cairo_t* cr = nullptr;
    // Images with encoded data drawn on a vector surface, kept until the
    // context ends: cairo's copy of a released image would lose that data.
    std::vector<cairo_surface_t*> retainedImages;
};

// The cairo surface of an ImageSurface.
class ImageSurface::Members {
  public:
    explicit Members(cairo_surface_t* owned) : surface(owned) {}
    ~Members() { cairo_surface_destroy(surface); }
    Members(const Members&) = delete;
    Members& operator=(const Members&) = delete;

    cairo_surface_t* surface;
};

struct GraphicsInternals {
    static cairo_t* native(const GraphicsContext& context) { return context.m_->cr; }
    static cairo_surface_t* native(const ImageSurface& surface) { return surface.m_->surface; }
    // A context drawing into any surface of the layer (the PDF context hands its pages out this way).
    static std::unique_ptr<GraphicsContext> contextOn(cairo_surface_t* surface)
    {
        return std::unique_ptr<GraphicsContext>(
            new GraphicsContext(std::make_unique<GraphicsContext::Members>(surface)));
    }
};

} // namespace tanu::platform
