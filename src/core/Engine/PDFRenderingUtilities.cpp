#include "core/Engine/PDFRenderingUtilities.h"

#include "core/Models/VORUdovarError.h"
#include "platform/graphics/GraphicsError.h"
#include "platform/image/ImageEncoder.h"
#include "platform/image/ImageError.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfError.h"
#include "platform/unicode/Unicode.h"

#include <fmt/format.h>

#include <cmath>

namespace tanu::core {

platform::Size PDFRenderingUtilities::uprightPageSize(const platform::PdfPage& page) { return page.uprightSize(); }

std::unique_ptr<platform::PdfContext> PDFRenderingUtilities::makePDFDataContext(
    const std::optional<PDFAuxiliaryInfo>& auxiliaryInfo, bool keepProducerAndDates)
{
    try {
        platform::PdfContext::Info info;
        if (auxiliaryInfo) info.entries = *auxiliaryInfo;
        info.keepProducerAndDates = keepProducerAndDates;
        return std::make_unique<platform::PdfContext>(info);
    } catch (const platform::GraphicsError&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
}

RasterPage PDFRenderingUtilities::rasterizePage(const platform::PdfPage& page, double dpi,
                                                const PDFOverlayDraw& overlayDraw)
{
    return rasterizeUpright(
        uprightPageSize(page), std::max(0, page.index()),
        [&page](platform::GraphicsContext& context) { page.drawUpright(context); }, dpi, overlayDraw);
}

RasterPage PDFRenderingUtilities::rasterizeUpright(platform::Size size, int pageIndex,
                                                   const std::function<void(platform::GraphicsContext&)>& drawPage,
                                                   double dpi, const PDFOverlayDraw& overlayDraw)
{
    double scale = (std::isnan(dpi) ? 36.0 : std::max(dpi, 36.0)) / 72.0;
    double w = size.width * scale, h = size.height * scale;
    // Refuse what cannot be a bitmap before asking for the memory.
    if (!std::isfinite(w) || !std::isfinite(h) || w > platform::ImageSurface::maxSide + 0.5 ||
        h > platform::ImageSurface::maxSide + 0.5)
        throw VORUdovarError::failedToCreatePDFContext();
    long long pixelWidth = std::max(1LL, std::llround(w));
    long long pixelHeight = std::max(1LL, std::llround(h));
    if (pixelWidth * pixelHeight > maxRasterPixels) throw VORUdovarError::failedToCreatePDFContext();

    std::optional<platform::Bitmap> bitmap;
    try {
        bitmap.emplace(static_cast<int>(pixelWidth), static_cast<int>(pixelHeight));
    } catch (const platform::GraphicsError&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
    platform::GraphicsContext& context = bitmap->context();
    context.flipVertically(static_cast<double>(pixelHeight));
    const double sx = static_cast<double>(pixelWidth) / size.width;
    const double sy = static_cast<double>(pixelHeight) / size.height;
    {
        platform::GraphicsStateGuard guard(context);
        context.scale(sx, sy);
        try {
            drawPage(context);
        } catch (const platform::PdfError&) {
            throw VORUdovarError::failedToRenderPage(pageIndex);
        }
    }
    if (overlayDraw) {
        platform::GraphicsStateGuard guard(context);
        context.scale(sx, sy);
        overlayDraw(context, size);
    }
    context.flush();
    return RasterPage{std::move(*bitmap), size};
}

platform::Bytes PDFRenderingUtilities::encodeImage(const platform::ImageSurface& image, PDFExportFormat format,
                                                   double jpegQuality)
{
    try {
        if (format == PDFExportFormat::jpeg) return platform::ImageEncoder::encodeJpeg(image, jpegQuality);
        return platform::ImageEncoder::encodePng(image);
    } catch (const platform::ImageError&) {
        throw VORUdovarError::failedToEncodeImage();
    }
}

platform::Image PDFRenderingUtilities::jpegBackedCGImage(const platform::Bytes& jpegBytes)
{
    try {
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
        if (!page) continue;
        std::string text = platform::unicode::trimmed(page->text());
        if (text.empty()) continue;
        if (!result.empty()) result += "\n\n";
        result += fmt::format("--- Page {} ---\n", index + 1);
        result += text;
    }
    return result;
}

} // namespace tanu::core
