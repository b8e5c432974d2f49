#include "core/Engine/PDFMetadataScrubber.h"
#include "core/Engine/PDFDocumentRequirements.h"

#include "core/Engine/PDFRenderingUtilities.h"
#include "core/Models/VORUdovarError.h"
#include "platform/pdf/PdfContext.h"
#include "platform/pdf/PdfDocument.h"

#include <memory>

namespace tanu::core {

namespace {

// The pages of `source`, annotations already drawn into them, redrawn into
// a new file without document information.
std::vector<uint8_t> redrawn(const platform::PdfDocument& source)
{
    std::vector<uint8_t> bytes;
    try {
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
    return bytes;
}

} // namespace

std::vector<uint8_t> PDFMetadataScrubber::scrub(const platform::PdfDocument& document)
{
    requireUnlockedWithPages(document);
    // The pages are drawn as a reader shows them: annotations (filled-in
    // form fields, stamps, comments) become part of the page content of a
    // copy, while the annotation objects with their authors and dates stay
    // behind.
    std::unique_ptr<platform::PdfDocument> copy;
    try {
        copy = document.copy();
        if (copy)
            copy->flattenAnnotations();
    } catch (const std::exception&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
    std::vector<uint8_t> bytes = redrawn(copy ? *copy : document);
    // The result must read back as a document.
    if (bytes.empty() || !platform::PdfDocument::open(bytes))
        throw VORUdovarError::failedToCreatePDFContext();
    return bytes;
}

std::vector<uint8_t> PDFMetadataScrubber::scrubConsuming(platform::PdfDocument& document)
{
    requireUnlockedWithPages(document);
    try {
        document.flattenAnnotations();
    } catch (const std::exception&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
    std::vector<uint8_t> bytes = redrawn(document);
    if (bytes.empty())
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
