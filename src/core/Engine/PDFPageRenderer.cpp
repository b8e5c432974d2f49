/*
 * Opens one reader over the PDF's bytes and answers every later request from it. The raster and
 * encoding methods first get a draw routine from `drawing`, which checks the index, then pass it
 * with the page's upright size to PDFRenderingUtilities, where pixels are made.
 */
#include "core/Engine/PDFPageRenderer.h"

#include "core/Models/VORUdovarError.h"
#include "platform/pdf/PdfPageReader.h"

namespace tanu::core {

PDFPageRenderer::PDFPageRenderer(std::shared_ptr<const platform::Bytes> pdfBytes, bool forWorkerProcesses, bool forText)
    : bytes_(std::move(pdfBytes))
{
    using Reader = platform::PdfPageReader;
    Reader::Failure failure = Reader::Failure::none;
    reader_ = Reader::open(bytes_, &failure, -1,
                           forWorkerProcesses ? Reader::Opening::onThisThread : Reader::Opening::alongside,
                           forText ? Reader::Use::text : Reader::Use::pages);
    // Tested before the null check, so that a protected file is reported as locked and not as
    // unreadable.
    if (failure == Reader::Failure::locked)
        throw VORUdovarError::documentLocked();
    if (!reader_)
        throw VORUdovarError::failedToLoadDocument("PDF");
}

// Defined here because the header only forward-declares PdfPageReader, and unique_ptr needs the
// complete type to delete it.
PDFPageRenderer::~PDFPageRenderer() = default;

void PDFPageRenderer::startPageDoneOnce() const
{
    // The count includes the page about to start: calls 1 to 128 only count, call 129 forgets
    // first and then stands as page 1 of the next group.
    if (++pagesSinceForgotten_ > kPagesPerReading) {
        reader_->forget();
        pagesSinceForgotten_ = 1;
    }
}

int PDFPageRenderer::pageCount() const
{
    return reader_->pageCount();
}

std::function<void(platform::GraphicsContext&)> PDFPageRenderer::drawing(int index) const
{
    if (index < 0 || index >= pageCount())
        throw VORUdovarError::invalidPageIndex(index, pageCount());
    // The routine holds a plain `this`, so it must not outlive the renderer.
    return [this, index](platform::GraphicsContext& context) { reader_->drawUpright(index, context); };
}

RasterPage PDFPageRenderer::rasterize(int index, double dpi, const PDFOverlayDraw& overlayDraw) const
{
    // Comes before uprightSize, so a bad index throws before the reader is asked about that page.
    auto draw = drawing(index);
    return PDFRenderingUtilities::rasterizeUpright(reader_->uprightSize(index), index, draw, dpi, overlayDraw);
}

RasterPage PDFPageRenderer::picture(int index, double pixelsPerPoint) const
{
    auto draw = drawing(index);
    return PDFRenderingUtilities::rasterizeUprightAtScale(reader_->uprightSize(index), index, draw, pixelsPerPoint);
}

platform::Bytes PDFPageRenderer::renderEncoded(int index, double dpi, PDFExportFormat format, double jpegQuality,
                                               const PDFOverlayDraw& overlayDraw) const
{
    auto draw = drawing(index);
    return PDFRenderingUtilities::encodeUpright(reader_->uprightSize(index), index, draw, dpi, overlayDraw, format,
                                                jpegQuality);
}

platform::Bytes PDFPageRenderer::renderPage(std::shared_ptr<const platform::Bytes> pdfBytes, int index, double dpi,
                                            PDFExportFormat format, double jpegQuality)
{
    // The temporary renderer lives until the encoded bytes are made, so each call opens the PDF
    // anew.
    return PDFPageRenderer(std::move(pdfBytes)).renderEncoded(index, dpi, format, jpegQuality);
}

} // namespace tanu::core
