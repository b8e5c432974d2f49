/*
 * Renders pages to JPEG through the page workers and places the pictures one by one in a new PDF
 * context. The path overload reads the file and hands its bytes to the byte overload, which opens
 * them and calls the document overload, where the work is done. That one checks the document,
 * creates the context, places the pages in order and closes the context before it takes the
 * statistics. Errors from the context are turned into the engine's own error.
 */
#include "core/Engine/PDFCompressionEngine.h"
#include "core/Engine/PDFDocumentRequirements.h"

#include "core/Engine/PDFPageWorkers.h"
#include "core/Engine/PDFRenderingUtilities.h"
#include "core/Models/VORUdovarError.h"
#include "platform/io/FileIO.h"
#include "platform/pdf/PdfContext.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfPageReader.h"

namespace tanu::core {

namespace {

// The document information a compressed file keeps: each entry the source
// has with a non-empty value (blanks count as non-empty). Never the producer
// or the dates.
platform::PdfContext::Info auxiliaryInfo(const platform::PdfDocument& document, bool scrubMetadata)
{
    platform::PdfContext::Info info;
    // Set before the early return, so it holds for scrubbed and unscrubbed output alike.
    info.keepProducerAndDates = false;
    if (scrubMetadata)
        return info;
    for (const char* key : {platform::PdfInfoKey::title, platform::PdfInfoKey::author, platform::PdfInfoKey::subject,
                            platform::PdfInfoKey::creator, platform::PdfInfoKey::keywords}) {
        auto value = document.info(key);
        if (value && !value->empty())
            info.entries.emplace_back(key, *value);
    }
    return info;
}

} // namespace

CompressionOutput PDFCompressionEngine::compress(const platform::PdfDocument& document,
                                                 std::optional<int64_t> originalByteCount,
                                                 const PDFCompressionProfile& profile, bool scrubMetadata,
                                                 const ProgressCallback& onProgress)
{
    // Comes first so that a locked or empty document is refused before a context exists.
    const int pageCount = requireUnlockedWithPages(document);

    int64_t inputSize = 0;
    if (originalByteCount) {
        inputSize = *originalByteCount;
    } else {
        // The size is used for the statistics only, so failing to get it here is recorded as 0 and
        // not raised as an error.
        try {
            inputSize = static_cast<int64_t>(document.bytes().size());
        } catch (const std::exception&) {
            inputSize = 0;
        }
    }

    // Declared outside the block so that the bytes outlive the context, which is destroyed at the
    // block's end.
    std::vector<uint8_t> bytes;
    {
        std::unique_ptr<platform::PdfContext> context;
        try {
            context = std::make_unique<platform::PdfContext>(auxiliaryInfo(document, scrubMetadata));
        } catch (const std::exception&) {
            throw VORUdovarError::failedToCreatePDFContext();
        }
        std::vector<int> pages;
        // All pages are looked up before any is rendered, so a missing one is reported by its
        // zero-based index before the costly work starts.
        for (int index = 0; index < pageCount; ++index) {
            if (!document.page(index))
                throw VORUdovarError::failedToRenderPage(index);
            pages.push_back(index);
        }
        // Pages are rendered and encoded on every core, then placed in page order.
        PDFPageWorkers::runBytes(
            std::make_shared<const platform::Bytes>(document.bytes()), pages,
            [&](const PDFPageRenderer& renderer, int index) {
                // The page size travels with the JPEG bytes, because the callback that places the
                // page receives nothing else about it.
                return PDFPageWorkers::withSize(
                    renderer.reader().uprightSize(index),
                    renderer.renderEncoded(index, profile.dpi(), PDFExportFormat::jpeg, profile.jpegQuality()));
            },
            [&](std::size_t position, platform::Bytes&& encoded) {
                const platform::Size pointSize = PDFPageWorkers::sizeOf(encoded);
                try {
                    // The page box takes the source page's size, not the picture's pixels: a 612
                    // by 792 page keeps that size at any resolution, and the JPEG is stretched to
                    // fill it.
                    platform::Rect box{0, 0, pointSize.width, pointSize.height};
                    context->beginPage(box);
                    context->drawJpeg(PDFPageWorkers::bytesOf(encoded), box);
                    context->endPage();
                } catch (const std::exception&) {
                    throw VORUdovarError::failedToCreatePDFContext();
                }
                // Stands outside the try block, so an exception from the caller's callback is not
                // reported as a context failure. `pages` holds the indexes in order, so position 0
                // reports 1 finished page.
                if (onProgress)
                    onProgress(pages[position] + 1, pageCount);
            },
            PDFPageWorkers::fromEnvironment());
        try {
            bytes = context->close();
        } catch (const std::exception&) {
            throw VORUdovarError::failedToCreatePDFContext();
        }
    }

    // The output size must be read here, before the next line moves the bytes away.
    CompressionStats stats{inputSize, static_cast<int64_t>(bytes.size()), pageCount, profile, scrubMetadata};
    return {std::move(bytes), stats};
}

CompressionOutput PDFCompressionEngine::compress(const std::vector<uint8_t>& data, const PDFCompressionProfile& profile,
                                                 bool scrubMetadata, const ProgressCallback& onProgress)
{
    auto document = platform::PdfDocument::open(data);
    if (!document)
        throw VORUdovarError::failedToLoadDocument("Invalid PDF data");
    // Passing the size of the given data makes the statistics compare against exactly what the
    // caller supplied.
    return compress(*document, static_cast<int64_t>(data.size()), profile, scrubMetadata, onProgress);
}

CompressionOutput PDFCompressionEngine::compress(const std::filesystem::path& url, const PDFCompressionProfile& profile,
                                                 bool scrubMetadata, const ProgressCallback& onProgress)
{
    return compress(platform::readFile(url), profile, scrubMetadata, onProgress);
}

} // namespace tanu::core
