#pragma once

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageSurface.h"

#include <cstddef>
#include <memory>

namespace tanu::platform {

// An 8-bit RGB raster (no alpha) that is drawn and read one band of rows at
// a time, so that only the band being worked on takes memory: every row has
// its address, but a row takes memory only once it is drawn, and gives it
// back when released. Drawing goes through one context over the whole
// raster (pixel space, origin top left, y down), so a band's pixels are
// exactly those of the whole raster drawn at once; clip the drawing to the
// band (clipToRect in pixel space) so that it touches no other rows.
class BandedBitmap {
  public:
    // Throws GraphicsError for sides below 1 or above ImageSurface::maxSide,
    // or when the address space cannot be had.
    BandedBitmap(int width, int height);
    ~BandedBitmap();
    BandedBitmap(const BandedBitmap&) = delete;
    BandedBitmap& operator=(const BandedBitmap&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    GraphicsContext& context() { return *context_; }

    // Fills rows top…top+count-1 opaque white.
    void clearRows(int top, int count);
    // Rows top…top+count-1 as drawn so far, for reading while this lives.
    ImageSurface rows(int top, int count);
    // Rows top…top+count-1 are done with: their memory is given back, or
    // taken over by the next rows cleared. They are undefined until cleared
    // again.
    void releaseRows(int top, int count);

  private:
    // Bytes of the pixels from `begin`, in whole memory pages.
    struct Window {
        std::size_t begin = 0, size = 0;
    };
    Window windowOf(int top, int count) const;

    int width_, height_, stride_;
    unsigned char* pixels_ = nullptr;
    std::size_t length_ = 0;
    std::unique_ptr<ImageSurface> surface_;
    std::unique_ptr<GraphicsContext> context_;
    // The memory of the rows released last, until it moves to the next rows
    // cleared.
    Window spare_;
};

} // namespace tanu::platform
