/*
 * Turns pages, each given as an upright size and a draw routine, into bitmaps or encoded images.
 * The size in points and the resolution first become whole pixel dimensions, then the page and its
 * overlay are scaled to fill them. A raster is drawn in one go, while an encoded picture repeats
 * the same drawing band by band and feeds the rows to the encoder. Platform errors are translated
 * to VORUdovarError where they arise. Creating PDF contexts, encoding finished images and
 * collecting a document's text stand apart from that path.
 */
#include "core/Engine/PDFRenderingUtilities.h"

#include "core/Models/VORUdovarError.h"
#include "platform/graphics/BandedBitmap.h"
#include "platform/graphics/GraphicsError.h"
#include "platform/image/ImageBandEncoder.h"
#include "platform/image/ImageEncoder.h"
#include "platform/image/ImageError.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfError.h"
#include "platform/unicode/Unicode.h"

#include <fmt/format.h>

#include <cmath>

namespace tanu::core {

platform::Size PDFRenderingUtilities::uprightPageSize(const platform::PdfPage& page)
{
    return page.uprightSize();
}

std::unique_ptr<platform::PdfContext>
PDFRenderingUtilities::makePDFDataContext(const std::optional<PDFAuxiliaryInfo>& auxiliaryInfo,
                                          bool keepProducerAndDates)
{
    try {
        platform::PdfContext::Info info;
        // Without auxiliary info the entries keep their default.
        if (auxiliaryInfo)
            info.entries = *auxiliaryInfo;
        info.keepProducerAndDates = keepProducerAndDates;
        return std::make_unique<platform::PdfContext>(info);
    } catch (const platform::GraphicsError&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
}

RasterPage PDFRenderingUtilities::rasterizePage(const platform::PdfPage& page, double dpi,
                                                const PDFOverlayDraw& overlayDraw)
{
    // The index serves only to name the page if drawing it fails; a negative one is reported as 0.
    return rasterizeUpright(
        uprightPageSize(page), std::max(0, page.index()),
        [&page](platform::GraphicsContext& context) { page.drawUpright(context); }, dpi, overlayDraw);
}

namespace {

// The raster of a page of upright `size` at `dpi` (at least `least`), refused
// with failedToCreatePDFContext before any memory is asked for when it
// cannot be a bitmap.
struct RasterSize {
    int width, height;
};

RasterSize rasterSizeFor(platform::Size size, double dpi, double least = PDFRenderingUtilities::minRasterDpi)
{
    // NaN is picked out first because std::max would pass it through. A point is 1/72 inch, so at
    // 144 dpi the scale is 2 and a page 612 points wide gets 1224 pixels.
    double scale = (std::isnan(dpi) ? PDFRenderingUtilities::minRasterDpi : std::max(dpi, least)) / 72.0;
    double w = size.width * scale, h = size.height * scale;
    // Checked while still floating point, since llround gives no dependable result for NaN,
    // infinity or values beyond long long.
    if (!std::isfinite(w) || !std::isfinite(h) || w > platform::ImageSurface::maxSide + 0.5 ||
        h > platform::ImageSurface::maxSide + 0.5)
        throw VORUdovarError::failedToCreatePDFContext();
    // A side that rounds to 0 still gets one pixel.
    long long pixelWidth = std::max(1LL, std::llround(w));
    long long pixelHeight = std::max(1LL, std::llround(h));
    // Two sides that each pass the limit can still make too many pixels together.
    if (pixelWidth * pixelHeight > PDFRenderingUtilities::maxRasterPixels)
        throw VORUdovarError::failedToCreatePDFContext();
    return {static_cast<int>(pixelWidth), static_cast<int>(pixelHeight)};
}

platform::Bitmap makeBitmap(int width, int height)
{
    // A size accepted by rasterSizeFor can still fail to become a bitmap; both cases give the
    // caller the same error.
    try {
        return platform::Bitmap(width, height);
    } catch (const platform::GraphicsError&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
}

// Draws the page and the overlay into the raster `context` draws on, in
// pixel space at its identity transform; with `band`, only those rows.
void drawRaster(platform::GraphicsContext& context, RasterSize raster, platform::Size size, int pageIndex,
                const std::function<void(platform::GraphicsContext&)>& drawPage, const PDFOverlayDraw& overlayDraw,
                const std::optional<platform::Rect>& band = std::nullopt)
{
    // Puts the clip and the flip back at the end, which encodeUpright relies on when it draws the
    // next band on the same context.
    platform::GraphicsStateGuard whole(context);
    // Set before the flip, so the band's rows count from the top of the raster, as encodeUpright
    // counts them.
    if (band)
        context.clipToRect(*band);
    context.flipVertically(static_cast<double>(raster.height));
    // Taken from the rounded raster, not from the dpi, so the page fills it exactly: 595.28 points
    // at 72 dpi become 595 pixels and sx is about 0.9995. The two scales may therefore differ
    // slightly.
    const double sx = static_cast<double>(raster.width) / size.width;
    const double sy = static_cast<double>(raster.height) / size.height;
    {
        platform::GraphicsStateGuard guard(context);
        context.scale(sx, sy);
        try {
            drawPage(context);
        } catch (const platform::PdfError&) {
            // Only PdfError is translated; other exceptions from the draw routine pass through
            // unchanged.
            throw VORUdovarError::failedToRenderPage(pageIndex);
        }
    }
    // Drawn after the page so that it lies on top, under its own guard and scale, so it works in
    // points like the page.
    if (overlayDraw) {
        platform::GraphicsStateGuard guard(context);
        context.scale(sx, sy);
        overlayDraw(context, size);
    }
    // Drawing has to be complete in the pixels before a caller reads them, as encodeUpright does
    // straight after each band.
    context.flush();
}

RasterPage rasterized(RasterSize raster, platform::Size size, int pageIndex,
                      const std::function<void(platform::GraphicsContext&)>& drawPage,
                      const PDFOverlayDraw& overlayDraw)
{
    platform::Bitmap bitmap = makeBitmap(raster.width, raster.height);
    drawRaster(bitmap.context(), raster, size, pageIndex, drawPage, overlayDraw);
    return RasterPage{std::move(bitmap), size};
}

} // namespace

RasterPage PDFRenderingUtilities::rasterizeUpright(platform::Size size, int pageIndex,
                                                   const std::function<void(platform::GraphicsContext&)>& drawPage,
                                                   double dpi, const PDFOverlayDraw& overlayDraw)
{
    return rasterized(rasterSizeFor(size, dpi), size, pageIndex, drawPage, overlayDraw);
}

RasterPage
PDFRenderingUtilities::rasterizeUprightAtScale(platform::Size size, int pageIndex,
                                               const std::function<void(platform::GraphicsContext&)>& drawPage,
                                               double pixelsPerPoint)
{
    // rasterSizeFor divides by 72 again, so the scale stays as asked, and a least of 0 keeps small
    // pictures from being raised to minRasterDpi. At 0.25 pixels per point, 612 points give 153
    // pixels.
    return rasterized(rasterSizeFor(size, 72.0 * pixelsPerPoint, 0.0), size, pageIndex, drawPage, nullptr);
}

platform::Bytes PDFRenderingUtilities::encodeUpright(platform::Size size, int pageIndex,
                                                     const std::function<void(platform::GraphicsContext&)>& drawPage,
                                                     double dpi, const PDFOverlayDraw& overlayDraw,
                                                     PDFExportFormat format, double jpegQuality)
{
    const RasterSize raster = rasterSizeFor(size, dpi);
    // Bands of equal height of at most 16 MiB of pixels, in whole JPEG
    // blocks of rows. Each band is the whole page drawn clipped to its rows,
    // so its pixels are the whole picture's, and the page is drawn once per
    // band. Measured on a 113-page manual with eight workers: a letter page
    // is one band up to 200 dpi and three at 300 dpi, where the bands save
    // 20 MB a worker and the time of asking for a page's memory anew; bands
    // of 4 or 8 MiB saved a few MB a worker more at 150 and 200 dpi and cost
    // up to 30 % more time (the page drawn twice or three times).
    constexpr std::int64_t bandBytes = 16 << 20;
    // Four bytes a pixel, counted in 64 bits. A letter page at 300 dpi is 2550 by 3300 pixels, or
    // 33,660,000 bytes, so 3 bands; 1100 rows each round up to 1104, giving bands of 1104, 1104
    // and 1092 rows.
    const std::int64_t pageBytes = std::int64_t{4} * raster.width * raster.height;
    const std::int64_t bands = (pageBytes + bandBytes - 1) / bandBytes;
    const int bandRows = std::min(raster.height, static_cast<int>((raster.height + bands - 1) / bands + 15) / 16 * 16);
    // Optional so that construction alone sits in the try block while the bitmap lives on for the
    // loop.
    std::optional<platform::BandedBitmap> bitmap;
    try {
        bitmap.emplace(raster.width, raster.height);
    } catch (const platform::GraphicsError&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
    try {
        platform::ImageBandEncoder encoder(format == PDFExportFormat::jpeg ? platform::ImageBandEncoder::Format::jpeg
                                                                           : platform::ImageBandEncoder::Format::png,
                                           raster.width, raster.height, platform::ImageSurface::Format::rgb24,
                                           jpegQuality);
        // Both draw routines run once per band, so they must draw the same thing each time or the
        // bands will not fit together. The encoder receives the rows from top to bottom,
        // raster.height of them in total.
        for (int top = 0; top < raster.height; top += bandRows) {
            const int rows = std::min(bandRows, raster.height - top);
            // The order matters: rows are cleared before drawing, and released only after the
            // encoder has been given them.
            bitmap->clearRows(top, rows);
            drawRaster(bitmap->context(), raster, size, pageIndex, drawPage, overlayDraw,
                       platform::Rect{0, static_cast<double>(top), static_cast<double>(raster.width),
                                      static_cast<double>(rows)});
            encoder.addRows(bitmap->rows(top, rows), rows);
            bitmap->releaseRows(top, rows);
        }
        return encoder.finish();
    } catch (const platform::ImageError&) {
        throw VORUdovarError::failedToEncodeImage();
    }
}

platform::Bytes PDFRenderingUtilities::encodeImage(const platform::ImageSurface& image, PDFExportFormat format,
                                                   double jpegQuality)
{
    try {
        // Every format other than jpeg is written as PNG, where jpegQuality plays no part.
        if (format == PDFExportFormat::jpeg)
            return platform::ImageEncoder::encodeJpeg(image, jpegQuality);
        return platform::ImageEncoder::encodePng(image);
    } catch (const platform::ImageError&) {
        throw VORUdovarError::failedToEncodeImage();
    }
}

platform::Image PDFRenderingUtilities::jpegBackedCGImage(const platform::Bytes& jpegBytes)
{
    try {
        // Any standard exception counts as an encoding failure here, not just ImageError.
        return platform::Image::fromJpeg(jpegBytes);
    } catch (const std::exception&) {
        throw VORUdovarError::failedToEncodeImage();
    }
}

std::string PDFRenderingUtilities::extractAllText(const platform::PdfDocument& document)
{
    std::string result;
    const int count = document.pageCount();
    for (int index = 0; index < count; ++index) {
        auto page = document.page(index);
        // Missing pages and pages with blank text are skipped without renumbering: if page 2 of 3
        // is blank, the headings read Page 1 and Page 3.
        if (!page)
            continue;
        std::string text = platform::unicode::trimmed(page->text());
        if (text.empty())
            continue;
        // The blank line goes only between pages, so the result neither starts nor ends with one,
        // and a document without text gives an empty string.
        if (!result.empty())
            result += "\n\n";
        result += fmt::format("--- Page {} ---\n", index + 1);
        result += text;
    }
    return result;
}

} // namespace tanu::core
