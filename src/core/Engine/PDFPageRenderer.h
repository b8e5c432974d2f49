#pragma once

#include "core/Engine/PDFRenderingUtilities.h"
#include "core/Models/PDFExportFormat.h"
#include "platform/io/Bytes.h"

#include <cstddef>
#include <memory>

namespace tanu::platform {
class PdfPageReader;
}

namespace tanu::core {

// Renders pages of one PDF given as bytes. This is the unit of page-rendering
// work: it holds its own reader over the bytes and shares nothing, so several
// renderers over the same bytes can run side by side (rasterising text does
// not scale over threads, so parallel rendering means worker processes, each
// with its copy of a renderer opened before they start, and a share of the
// page indices). The reader
// reads only what showing pages needs, so a renderer opens in milliseconds
// whatever the page count.
class PDFPageRenderer {
  public:
    // Throws VORUdovarError: failedToLoadDocument("PDF") for bytes that are not
    // a readable PDF, documentLocked for a protected one.
    // `forWorkerProcesses`: everything is read on this thread and the
    // renderer starts no thread of its own, so that worker processes forked
    // with it inherit what it has read. `forText`: its work reads the pages'
    // text (platform::PdfPageReader::Use::text), and draws nothing.
    explicit PDFPageRenderer(std::shared_ptr<const platform::Bytes> pdfBytes, bool forWorkerProcesses = false,
                             bool forText = false);
    ~PDFPageRenderer();

    int pageCount() const;
    // The renderer's own reader, for page sizes, text and links; used on the
    // renderer's thread only.
    const platform::PdfPageReader& reader() const { return *reader_; }
    // Called before each page of work that does each page once: every
    // kPagesPerReading pages, lets go of what the reader read for the pages
    // done so far (platform::PdfPageReader::forget).
    void startPageDoneOnce() const;
    // Each page is done once: a worker's reader lets go of the file's
    // objects it read for its checks every this many pages, so that the
    // workers together do not hold those of the whole file. For the text of
    // R's reference manual on 15 workers: 50 MB less, 2 per cent more time;
    // every 64 pages saved a little more for far more time.
    static constexpr std::size_t kPagesPerReading = 128;

    // Rasterises page `index` as PDFRenderingUtilities::rasterizePage does.
    // Throws VORUdovarError: invalidPageIndex and the rasteriser's errors.
    RasterPage rasterize(int index, double dpi, const PDFOverlayDraw& overlayDraw = nullptr) const;
    // Page `index` for the screen, at exactly `pixelsPerPoint` device pixels
    // per point (PDFRenderingUtilities::rasterizeUprightAtScale): a thumbnail
    // is drawn at its own size, below the least resolution of rasters.
    RasterPage picture(int index, double pixelsPerPoint) const;

    // Rasterises and encodes page `index`, with the overlay drawn on top,
    // band by band (PDFRenderingUtilities::encodeUpright): the picture's
    // pixels are never all held at once.
    platform::Bytes renderEncoded(int index, double dpi, PDFExportFormat format, double jpegQuality,
                                  const PDFOverlayDraw& overlayDraw = nullptr) const;

    // One page of a PDF, from bytes to encoded image.
    static platform::Bytes renderPage(std::shared_ptr<const platform::Bytes> pdfBytes, int index, double dpi,
                                      PDFExportFormat format, double jpegQuality);

  private:
    // Draws page `index` in upright page space. Throws
    // VORUdovarError::invalidPageIndex for a page out of range.
    std::function<void(platform::GraphicsContext&)> drawing(int index) const;

    std::shared_ptr<const platform::Bytes> bytes_;
    std::unique_ptr<platform::PdfPageReader> reader_;
    mutable std::size_t pagesSinceForgotten_ = 0;
};

} // namespace tanu::core
