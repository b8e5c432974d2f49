#include "platform/graphics/BandedBitmap.h"

#include "platform/graphics/GraphicsError.h"
#include "platform/process/WorkerProcesses.h"

#include <cairo.h>

#include <algorithm>
#include <mutex>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace tanu::platform {

namespace {

// The memory of the last band of a raster gone, kept for the first band of
// the next one (the pages of a document are drawn one after the other, and
// memory asked for anew costs a fault and a cleared page each time).
struct KeptBand {
    std::mutex lock;
    void* address = nullptr;
    std::size_t size = 0;
};

KeptBand& keptBand()
{
    static KeptBand kept;
    return kept;
}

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
    // Rows 256 bytes apart at least, so that every 16th row starts a memory
    // page and bands of whole blocks of 16 rows are whole pages (their
    // memory can then move from band to band).
    stride_ = (cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width) + 255) / 256 * 256;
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
    if (spare_.size > 0) {
        KeptBand& kept = keptBand();
        std::lock_guard guard(kept.lock);
        if (!kept.address) {
            // The rows released last stay mapped where they are, and the
            // rest goes around them: no part of the raster's range is ever
            // left unmapped while the raster still owns it, where a mapping
            // another thread makes in the meantime could land and then be
            // unmapped with the raster.
            const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
            const std::size_t end = (length_ + page - 1) / page * page;
            if (spare_.begin > 0)
                ::munmap(pixels_, spare_.begin);
            if (spare_.begin + spare_.size < end)
                ::munmap(pixels_ + spare_.begin + spare_.size, end - spare_.begin - spare_.size);
            kept.address = pixels_ + spare_.begin, kept.size = spare_.size;
            return;
        }
    }
    ::munmap(pixels_, length_);
}

void BandedBitmap::clearRows(int top, int count)
{
    checkRows(top, count, height_);
    context_->flush();
    surface_->flush();
    // The memory of the rows released last moves here: no page of it is
    // given back and asked for again.
    const Window window = windowOf(top, count);
    // Moving memory inside the raster leaves its old place unmapped for a
    // moment, where a mapping of another thread could land and be replaced:
    // only done while this is the process's one thread (a worker process).
    if (spare_.size > 0 && !isSingleThreadedProcess()) {
        ::madvise(pixels_ + spare_.begin, spare_.size, MADV_DONTNEED);
        spare_ = {};
    }
    if (spare_.size > 0 && window.size > 0 &&
        (window.begin + window.size <= spare_.begin || spare_.begin + spare_.size <= window.begin)) {
        void* moved = ::mremap(pixels_ + spare_.begin, spare_.size, window.size, MREMAP_MAYMOVE | MREMAP_FIXED,
                               pixels_ + window.begin);
        if (moved != MAP_FAILED)
            ::mmap(pixels_ + spare_.begin, spare_.size, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
        else
            ::madvise(pixels_ + spare_.begin, spare_.size, MADV_DONTNEED);
        spare_ = {};
    } else if (spare_.size == 0 && window.size > 0) {
        // The kept band moves over rows of this raster: the place it leaves
        // is outside every raster, and the rows' mapping is replaced at once.
        KeptBand& kept = keptBand();
        std::lock_guard guard(kept.lock);
        if (kept.address && ::mremap(kept.address, kept.size, window.size, MREMAP_MAYMOVE | MREMAP_FIXED,
                                     pixels_ + window.begin) != MAP_FAILED)
            kept.address = nullptr, kept.size = 0;
    }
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

BandedBitmap::Window BandedBitmap::windowOf(int top, int count) const
{
    // The whole memory pages the rows lie on.
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::size_t begin = static_cast<std::size_t>(top) * stride_ / page * page;
    std::size_t end = std::min((length_ + page - 1) / page * page,
                               (static_cast<std::size_t>(top + count) * stride_ + page - 1) / page * page);
    return {begin, end > begin ? end - begin : 0};
}

void BandedBitmap::releaseRows(int top, int count)
{
    checkRows(top, count, height_);
    context_->flush();
    surface_->flush();
    // Rows sharing a page with these are undefined too, which callers going
    // down the raster band by band never see (the rows above are read, the
    // rows below not yet cleared).
    if (spare_.size > 0)
        ::madvise(pixels_ + spare_.begin, spare_.size, MADV_DONTNEED);
    spare_ = windowOf(top, count);
}

} // namespace tanu::platform
