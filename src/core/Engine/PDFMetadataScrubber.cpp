#include "core/Engine/PDFMetadataScrubber.h"
#include "core/Engine/PDFDocumentRequirements.h"

#include "core/Engine/PDFRenderingUtilities.h"
#include "core/Models/VORUdovarError.h"
#include "platform/pdf/PdfContext.h"
#include "platform/pdf/PdfDocument.h"

namespace tanu::core {

std::vector<uint8_t> PDFMetadataScrubber::scrub(const platform::PdfDocument& document)
{
    requireUnlockedWithPages(document);

    std::vector<uint8_t> bytes;
    try {
        // The pages are drawn as a reader shows them: annotations (filled-in
        // form fields, stamps, comments) become part of the page content of a
        // copy, while the annotation objects with their authors and dates stay
        // behind.
        auto copy = document.copy();
        if (copy)
            copy->flattenAnnotations();
        const platform::PdfDocument& source = copy ? *copy : document;

        platform::PdfContext::Info info;
        info.entries = {{"Author", ""}, {"Creator", ""}, {"Subject", ""}, {"Title", ""}, {"Keywords", ""}};
        info.keepProducerAndDates = false;
        platform::PdfContext context(std::move(info));
        for (int index = 0; index < source.pageCount(); ++index) {
            auto page = source.page(index);
            if (!page)
                continue;
            auto size = PDFRenderingUtilities::uprightPageSize(*page);
            context.beginPage({0, 0, size.width, size.height});
            context.drawPage(*page);
            context.endPage();
        }
        bytes = context.close();
    } catch (const VORUdovarError&) {
        throw;
    } catch (const std::exception&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
    // The result must read back as a document.
    if (bytes.empty() || !platform::PdfDocument::open(bytes))
        throw VORUdovarError::failedToCreatePDFContext();
    return bytes;
}

std::vector<uint8_t> PDFMetadataScrubber::scrub(const std::vector<uint8_t>& data)
{
    auto document = platform::PdfDocument::open(data);
    if (!document)
        throw VORUdovarError::failedToLoadDocument("Invalid PDF data");
    return scrub(*document);
}

} // namespace tanu::core
