#include "platform/graphics/BandedBitmap.h"

#include "platform/graphics/GraphicsError.h"

#include <cairo.h>

#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace tanu::platform {

namespace {

void checkRows(int top, int count, int height)
{
    if (top < 0 || count < 1 || top > height - count)
        throw GraphicsError("rows " + std::to_string(top) + "+" + std::to_string(count) + " are outside the raster");
}

} // namespace

BandedBitmap::BandedBitmap(int width, int height) : width_(width), height_(height)
{
    if (width < 1 || height < 1 || width > ImageSurface::maxSide || height > ImageSurface::maxSide)
        throw GraphicsError("image size " + std::to_string(width) + "×" + std::to_string(height) + " is out of range");
    stride_ = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    // Pages of an anonymous mapping take memory only when first written.
    length_ = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height);
    void* memory = ::mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED)
        throw GraphicsError("could not allocate a " + std::to_string(width) + "×" + std::to_string(height) + " image");
    pixels_ = static_cast<unsigned char*>(memory);
    try {
        surface_ = std::make_unique<ImageSurface>(pixels_, width, height, stride_, ImageSurface::Format::rgb24);
        context_ = std::make_unique<GraphicsContext>(*surface_);
    } catch (...) {
        context_.reset();
        surface_.reset();
        ::munmap(pixels_, length_);
        throw;
    }
}

BandedBitmap::~BandedBitmap()
{
    context_.reset();
    surface_.reset();
    ::munmap(pixels_, length_);
}

void BandedBitmap::clearRows(int top, int count)
{
    checkRows(top, count, height_);
    context_->flush();
    // Drawn as a fill of the whole raster would draw it, so the words are
    // the same.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels_ + static_cast<std::size_t>(top) * stride_,
                                                                   CAIRO_FORMAT_RGB24, width_, count, stride_);
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    surface_->markDirty();
}

ImageSurface BandedBitmap::rows(int top, int count)
{
    checkRows(top, count, height_);
    context_->flush();
    surface_->flush();
    return ImageSurface(pixels_ + static_cast<std::size_t>(top) * stride_, width_, count, stride_,
                        ImageSurface::Format::rgb24);
}

void BandedBitmap::releaseRows(int top, int count)
{
    checkRows(top, count, height_);
    context_->flush();
    surface_->flush();
    // The whole memory pages the rows lie on; rows sharing a page with them
    // are undefined too, which callers going down the raster band by band
    // never see (the rows above are read, the rows below not yet cleared).
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::size_t begin = static_cast<std::size_t>(top) * stride_ / page * page;
    std::size_t end = std::min(length_, (static_cast<std::size_t>(top + count) * stride_ + page - 1) / page * page);
    if (end > begin)
        ::madvise(pixels_ + begin, end - begin, MADV_DONTNEED);
}

} // namespace tanu::platform
