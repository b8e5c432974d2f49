/*
 * Rebuilds a PDF as page pictures under a layer of invisible text. The path overload reads the
 * file and the byte overload opens the document, each handing on to the next, so the real work is
 * in the document overload. There, workers rasterize, recognize, encode and lay out single pages,
 * and a second callback appends the finished pages to the one writer while it gathers text and
 * line counts. The result is filled only after the writer has closed.
 */
#include "core/OCR/SearchablePDFBuilder.h"
#include "core/Engine/PDFDocumentRequirements.h"

#include "core/Engine/PDFPageWorkers.h"
#include "core/Engine/PDFRenderingUtilities.h"
#include "core/Models/VORUdovarError.h"
#include "kit/Vision/TanuTextRecognizer.h"
#include "platform/io/FileIO.h"
#include "platform/ocr/TextRecognizer.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfError.h"
#include "platform/unicode/Unicode.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tanu::core {

using platform::SearchablePageWriter;

std::vector<SearchablePageWriter::TextRun>
SearchablePDFBuilder::invisibleTextLayout(const std::vector<kit::TanuOCRLine>& lines, platform::Size pageSize)
{
    const double W = pageSize.width, H = pageSize.height;
    std::vector<SearchablePageWriter::TextRun> runs;
    for (const auto& line : lines) {
        std::string text = platform::unicode::trimmed(line.text());
        if (text.empty())
            continue;
        // Added before measuring, so the space is part of the width that is fitted to the box.
        text += ' ';
        const auto& box = line.boundingBox();

        // A box 0.02 high on a page of 800 points gives 13.44 points; one 0.005 high gives 3.36,
        // which is raised to 4.
        double fontSize = 0.84 * H * box.height;
        if (!(fontSize >= 4))
            fontSize = 4; // also a not-a-number size

        const double width = SearchablePageWriter::textWidth(text, fontSize);
        double scale = 1;
        // Text with next to no width keeps scale 1, which avoids dividing by about zero.
        // Otherwise, a box half as wide as a 600-point page is 300 points: text measuring 250 is
        // stretched by 1.2, and text measuring 30 would need 10 but stops at 6. The negated lower
        // test also turns a not-a-number scale into 0.15.
        if (width > 0.5) {
            scale = std::min(std::max(W * box.width, 1.0) / width, 6.0);
            if (!(scale >= 0.15))
                scale = 0.15;
        }
        double descent = SearchablePageWriter::descent * fontSize;
        if (!(descent >= 0))
            descent = 0;

        runs.push_back({std::move(text), {W * box.x, H * box.y + descent}, fontSize, scale});
    }
    return runs;
}

SearchablePDFResult SearchablePDFBuilder::buildSearchablePDF(const platform::PdfDocument& document, double dpi,
                                                             double jpegQuality,
                                                             const std::vector<std::string>& languages, bool accurate,
                                                             const ProgressCallback& onProgress)
{
    const int pageCount = requireUnlockedWithPages(document);

    // The optional lets construction have its own error mapping while the writer lives on until
    // close().
    std::optional<SearchablePageWriter> writer;
    try {
        writer.emplace();
    } catch (const platform::PdfError&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
    // Pages are rendered, recognized and encoded on every core, each worker
    // with a recognizer of its own, then written in page order.
    struct ReadPage {
        platform::Size pointSize;
        platform::Bytes jpeg;
        std::vector<SearchablePageWriter::TextRun> runs;
        std::int64_t lines = 0;
        std::string text;
    };
    std::vector<int> pages;
    for (int i = 0; i < pageCount; ++i) {
        // Each page is probed before any worker starts, so a page that cannot be loaded fails
        // early. The list holds 0, 1, 2 and so on, so a position equals its page index.
        if (!document.page(i))
            throw VORUdovarError::failedToRenderPage(i);
        pages.push_back(i);
    }
    std::int64_t lineTotal = 0;
    std::vector<std::string> pageTexts;
    pageTexts.reserve(static_cast<size_t>(pageCount));
    // Workers get the document's bytes rather than the caller's document object. The first
    // callback sets up a worker and returns the function that does its pages; the second takes the
    // finished pages.
    PDFPageWorkers::runWithState<ReadPage>(
        std::make_shared<const platform::Bytes>(document.bytes()), pages,
        [&](const PDFPageRenderer& renderer) {
            // The pages already run in parallel, so recognition inside a worker stays on one
            // thread instead of competing for the same cores.
            platform::TextRecognizer::useOneEngineThreadOnThisThread();
            auto recognizer = std::make_shared<kit::TanuTextRecognizer>(languages, accurate);
            // std::function needs a callable that can be copied, so the recognizer is held by a
            // shared pointer. The renderer is captured by reference and must outlive this
            // function.
            return std::function<ReadPage(int)>([&renderer, recognizer, dpi, jpegQuality](int index) {
                // The page's bitmap is released before the next page.
                RasterPage raster = renderer.rasterize(index, dpi);
                const kit::TanuOCRResult result = recognizer->recognize(raster.image.surface());
                // The layout uses the same point size that the page is written with, which keeps
                // text and picture aligned. The line count includes blank lines, so it can exceed
                // the number of runs.
                return ReadPage{
                    raster.pointSize,
                    PDFRenderingUtilities::encodeImage(raster.image.surface(), PDFExportFormat::jpeg, jpegQuality),
                    invisibleTextLayout(result.lines(), raster.pointSize),
                    static_cast<std::int64_t>(result.lines().size()), result.fullText()};
            });
        },
        [&](std::size_t position, ReadPage&& page) {
            // Runs on the caller's thread in page order, so the writer, the total and the texts
            // need no lock.
            try {
                writer->addPage(page.pointSize, page.jpeg, page.runs);
            } catch (const platform::PdfError&) {
                throw VORUdovarError::failedToEncodeImage();
            }
            lineTotal += page.lines;
            const int i = pages[position];
            // A page without text gets no heading, and the others keep their real numbers: text on
            // pages 1 and 3 alone gives the headings 1 and 3.
            if (!page.text.empty())
                pageTexts.push_back("--- Page " + std::to_string(i + 1) + " ---\n" + page.text);
            // Calling an empty std::function throws, and the callback is empty by default. Page
            // order makes i + 1 the number of pages done.
            if (onProgress)
                onProgress(i + 1, pageCount);
        },
        PDFPageWorkers::fromEnvironment());

    SearchablePDFResult result;
    try {
        result.pdfData = writer->close();
    } catch (const platform::PdfError&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
    result.pageCount = pageCount;
    result.recognizedLineCount = lineTotal;
    // Separators go only between entries, so a document without any text yields an empty string.
    for (size_t i = 0; i < pageTexts.size(); ++i) {
        if (i > 0)
            result.extractedText += "\n\n";
        result.extractedText += pageTexts[i];
    }
    return result;
}

SearchablePDFResult SearchablePDFBuilder::buildSearchablePDF(const platform::Bytes& data, double dpi,
                                                             double jpegQuality,
                                                             const std::vector<std::string>& languages, bool accurate,
                                                             const ProgressCallback& onProgress)
{
    auto document = platform::PdfDocument::open(data);
    if (!document)
        throw VORUdovarError::failedToLoadDocument("Invalid PDF data");
    return buildSearchablePDF(*document, dpi, jpegQuality, languages, accurate, onProgress);
}

SearchablePDFResult SearchablePDFBuilder::buildSearchablePDF(const std::filesystem::path& file, double dpi,
                                                             double jpegQuality,
                                                             const std::vector<std::string>& languages, bool accurate,
                                                             const ProgressCallback& onProgress)
{
    return buildSearchablePDF(platform::readFile(file), dpi, jpegQuality, languages, accurate, onProgress);
}

} // namespace tanu::core
