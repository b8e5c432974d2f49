#pragma once

#include "core/Models/PDFExportFormat.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Geometry.h"
#include "platform/image/Image.h"
#include "platform/io/Bytes.h"
#include "platform/pdf/PdfContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tanu::platform {
class PdfDocument;
class PdfPage;
class GraphicsContext;
} // namespace tanu::platform

namespace tanu::core {

// A page rasterised upright: the bitmap and the page's upright size in points
// (not rounded), which a page rebuilt from the image takes as its media box.
struct RasterPage {
    platform::Bitmap image;
    platform::Size pointSize;
};

// Document information for a new PDF: (key, value) entries such as
// {"Title", "Report"}, written as given.
using PDFAuxiliaryInfo = std::vector<std::pair<std::string, std::string>>;

// Drawn on top of a rasterised page, in upright page space (points, origin
// bottom left, y up), with the page's upright size.
using PDFOverlayDraw = std::function<void(platform::GraphicsContext&, platform::Size)>;

// The engine's one page measure, rasteriser and image encoder, the in-memory
// PDF context of the rebuilding services, and the whole-text extraction.
class PDFRenderingUtilities {
  public:
    // Rasters above this many pixels are refused with failedToCreatePDFContext
    // (about 400 MB of bitmap); a side is also limited to 32,767 pixels.
    static constexpr std::int64_t maxRasterPixels = platform::ImageSurface::maxPixels;
    // Rasters are drawn at this many dots per inch at least.
    static constexpr double minRasterDpi = 36;

    // The crop box (the media box when the crop box is empty), sides exchanged
    // for a rotation of 90 or 270, each side at least 1 point.
    static platform::Size uprightPageSize(const platform::PdfPage& page);

    // An in-memory PDF context; each page is begun with its own media box.
    // Without `keepProducerAndDates` the file carries only `auxiliaryInfo`.
    // Throws VORUdovarError::failedToCreatePDFContext.
    static std::unique_ptr<platform::PdfContext>
    makePDFDataContext(const std::optional<PDFAuxiliaryInfo>& auxiliaryInfo = std::nullopt,
                       bool keepProducerAndDates = true);

    // The page's upright crop box at max(dpi, minRasterDpi) dots per inch on opaque
    // white, then the overlay. Throws VORUdovarError: failedToCreatePDFContext
    // (no bitmap, or a raster over the pixel budget), failedToRenderPage.
    static RasterPage rasterizePage(const platform::PdfPage& page, double dpi,
                                    const PDFOverlayDraw& overlayDraw = nullptr);
    // The same for a page given by its upright size and a routine that draws
    // it in upright page space; `pageIndex` names it in errors. The routine
    // throws PdfError when the page cannot be drawn.
    static RasterPage rasterizeUpright(platform::Size uprightSize, int pageIndex,
                                       const std::function<void(platform::GraphicsContext&)>& drawPage, double dpi,
                                       const PDFOverlayDraw& overlayDraw = nullptr);
    // The same at exactly `pixelsPerPoint` device pixels per point (at least
    // one pixel a side; not a number counts as the least resolution), with
    // no overlay: a picture for the screen.
    static RasterPage rasterizeUprightAtScale(platform::Size uprightSize, int pageIndex,
                                              const std::function<void(platform::GraphicsContext&)>& drawPage,
                                              double pixelsPerPoint);

    // The picture rasterizeUpright gives, encoded as encodeImage encodes it,
    // drawn and encoded in bands of rows so that only one band's pixels
    // exist at a time (a page at 300 dpi is 34 MB of pixels, a band 1 MB).
    // The page is drawn once per band. Throws what both of them throw.
    static platform::Bytes encodeUpright(platform::Size uprightSize, int pageIndex,
                                         const std::function<void(platform::GraphicsContext&)>& drawPage, double dpi,
                                         const PDFOverlayDraw& overlayDraw, PDFExportFormat format, double jpegQuality);

    // PNG, or JPEG at the quality clamped to 0.05...1 (ignored for PNG).
    // Throws VORUdovarError::failedToEncodeImage.
    static platform::Bytes encodeImage(const platform::ImageSurface& image, PDFExportFormat format, double jpegQuality);

    // An image that keeps its JPEG bytes, so a PDF context embeds them as
    // they are. Throws VORUdovarError::failedToEncodeImage.
    static platform::Image jpegBackedCGImage(const platform::Bytes& jpegBytes);

    // "--- Page n ---" and the trimmed text of every page that has text,
    // separated by blank lines.
    static std::string extractAllText(const platform::PdfDocument& document);
};

} // namespace tanu::core
