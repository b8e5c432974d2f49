#include "core/Security/TrueRedactionService.h"
#include "core/Engine/PDFDocumentRequirements.h"

#include "core/Engine/PDFPageWorkers.h"
#include "core/Engine/PDFRenderingUtilities.h"
#include "core/Models/VORUdovarError.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsError.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/PdfPageReader.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tanu::core {

namespace {

// The box to burn in for a region, in upright page points. A coordinate
// that is not a number cannot be placed, so it takes the widest value (the
// page edge, the whole side): a box is never smaller than asked for.
platform::Rect boxInPage(const platform::Rect& r, platform::Size page)
{
    const double x = std::isnan(r.x) ? 0 : r.x;
    const double y = std::isnan(r.y) ? 0 : r.y;
    const double w = std::isnan(r.width) ? 1 : r.width;
    const double h = std::isnan(r.height) ? 1 : r.height;
    return {page.width * x, page.height * y, page.width * w, page.height * h};
}

} // namespace

platform::Bytes TrueRedactionService::redact(const platform::Bytes& data, const std::vector<RedactionRegion>& regions,
                                             double rasterDPI, double jpegQuality, bool flattenAllPages)
{
    auto document = platform::PdfDocument::open(data);
    if (!document)
        throw VORUdovarError::failedToLoadDocument("Invalid PDF data");
    return redact(*document, regions, rasterDPI, jpegQuality, flattenAllPages);
}

platform::Bytes TrueRedactionService::redact(const platform::PdfDocument& document,
                                             const std::vector<RedactionRegion>& regions, double rasterDPI,
                                             double jpegQuality, bool flattenAllPages)
{
    const int pageCount = requireUnlockedWithPages(document);

    std::map<std::int64_t, std::vector<platform::Rect>> boxesByPage;
    for (const auto& region : regions) {
        if (region.isEmpty())
            continue;
        if (region.pageIndex < 0 || region.pageIndex >= pageCount)
            throw VORUdovarError::invalidPageIndex(region.pageIndex, pageCount);
        boxesByPage[region.pageIndex].push_back(region.normalizedRect);
    }

    // Pages are drawn from a copy whose annotations are part of the page
    // content (as a reader shows them) and, when some page stays as vectors,
    // whose pages hold only the resources they use (pages that become
    // pictures carry no resources at all).
    auto source = document.copy();
    if (!source)
        throw VORUdovarError::failedToLoadDocument("Invalid PDF data");
    const bool keepsVectorPages = !flattenAllPages && boxesByPage.size() < static_cast<std::size_t>(pageCount);
    try {
        source->flattenAnnotations();
        if (keepsVectorPages)
            source->removeUnreferencedResources();
    } catch (const platform::PdfError&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }

    // One raster pixel in points: boxes grow by it so that pixels the box
    // edge only partly covers are black too.
    const double pixel = 72.0 / std::max(std::isnan(rasterDPI) ? 36.0 : rasterDPI, 36.0);

    // No document information at all, not even the drawing library's
    // producer and dates.
    auto context = PDFRenderingUtilities::makePDFDataContext(std::nullopt, false);
    try {
        // The pages to burn in are rendered and encoded on every core; all
        // pages are then placed in page order.
        std::vector<int> pages;
        for (int i = 0; i < pageCount; ++i) {
            if (!source->page(i))
                throw VORUdovarError::failedToRenderPage(i);
            pages.push_back(i);
        }
        auto burnsIn = [&](int i) { return flattenAllPages || boxesByPage.count(i) > 0; };
        // A burnt page's size and JPEG; nothing for a page kept as it is.
        auto place = [&](std::size_t position, platform::Bytes&& burnt) {
            const int i = pages[position];
            if (burnsIn(i)) {
                const platform::Size pointSize = PDFPageWorkers::sizeOf(burnt);
                const platform::Rect pageBox{0, 0, pointSize.width, pointSize.height};
                context->beginPage(pageBox);
                context->drawJpeg(PDFPageWorkers::bytesOf(burnt), pageBox);
                context->endPage();
            } else {
                auto page = source->page(i);
                const platform::Size size = PDFRenderingUtilities::uprightPageSize(*page);
                context->beginPage({0, 0, size.width, size.height});
                context->drawPage(*page);
                context->endPage();
            }
        };
        if (std::none_of(pages.begin(), pages.end(), burnsIn)) {
            for (std::size_t position = 0; position < pages.size(); ++position)
                place(position, {});
            return context->close();
        }
        PDFPageWorkers::runBytes(
            std::make_shared<const platform::Bytes>(source->bytes()), pages,
            [&](const PDFPageRenderer& renderer, int i) {
                if (!burnsIn(i))
                    return platform::Bytes{};
                const auto boxes = boxesByPage.find(i);
                platform::Bytes burnt = renderer.renderEncoded(
                    i, rasterDPI, PDFExportFormat::jpeg, jpegQuality,
                    [&](platform::GraphicsContext& gc, platform::Size size) {
                        if (boxes == boxesByPage.end())
                            return;
                        gc.setFillColor({0, 0, 0, 1});
                        for (const auto& rect : boxes->second)
                            gc.fillRect(boxInPage(rect, size).standardized().insetBy(-pixel, -pixel));
                    });
                return PDFPageWorkers::withSize(renderer.reader().uprightSize(i), burnt);
            },
            place, PDFPageWorkers::fromEnvironment());
        return context->close();
    } catch (const platform::GraphicsError&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
}

} // namespace tanu::core
