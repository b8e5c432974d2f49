#include "core/Engine/PDFPageRenderer.h"

#include "core/Models/VORUdovarError.h"
#include "platform/pdf/PdfDocument.h"

namespace tanu::core {

PDFPageRenderer::PDFPageRenderer(std::shared_ptr<const platform::Bytes> pdfBytes) : bytes_(std::move(pdfBytes))
{
    document_ = platform::PdfDocument::open(bytes_ ? *bytes_ : platform::Bytes{});
    if (!document_) throw VORUdovarError::failedToLoadDocument("PDF");
    if (document_->isLocked()) throw VORUdovarError::documentLocked();
}

PDFPageRenderer::~PDFPageRenderer() = default;

int PDFPageRenderer::pageCount() const { return document_->pageCount(); }

RasterPage PDFPageRenderer::rasterize(int index, double dpi, const PDFOverlayDraw& overlayDraw) const
{
    auto page = document_->page(index);
    if (!page) throw VORUdovarError::invalidPageIndex(index, pageCount());
    return PDFRenderingUtilities::rasterizePage(*page, dpi, overlayDraw);
}

platform::Bytes PDFPageRenderer::renderEncoded(int index, double dpi, PDFExportFormat format, double jpegQuality) const
{
    RasterPage raster = rasterize(index, dpi);
    return PDFRenderingUtilities::encodeImage(raster.image.surface(), format, jpegQuality);
}

platform::Bytes PDFPageRenderer::renderPage(std::shared_ptr<const platform::Bytes> pdfBytes, int index, double dpi,
                                            PDFExportFormat format, double jpegQuality)
{
    return PDFPageRenderer(std::move(pdfBytes)).renderEncoded(index, dpi, format, jpegQuality);
}

} // namespace tanu::core
