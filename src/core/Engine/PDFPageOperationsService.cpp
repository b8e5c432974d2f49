#include "core/Engine/PDFPageOperationsService.h"
#include "core/Engine/PDFDocumentRequirements.h"

#include "core/Engine/PDFPageRangeParser.h"
#include "core/Engine/PDFPageRenderer.h"
#include "core/Engine/PDFPageWorkers.h"
#include "core/Engine/PDFRenderingUtilities.h"
#include "core/Models/VORUdovarError.h"
#include "platform/graphics/GraphicsError.h"
#include "platform/image/ImageError.h"
#include "platform/io/FileIO.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfError.h"
#include "platform/unicode/Unicode.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

namespace tanu::core {

namespace {

void requireIndex(const platform::PdfDocument& document, std::int64_t index)
{
    const int count = document.pageCount();
    if (index < 0 || index >= count || !document.page(static_cast<int>(index)))
        throw VORUdovarError::invalidPageIndex(index, count);
}

void append(platform::PdfDocument& target, const platform::PdfPage& page)
{
    try {
        target.appendPage(page);
    } catch (const platform::PdfError&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
}

std::string fileName(const std::filesystem::path& path)
{
    return path.filename().string();
}

// Bookmarks are kept where they can be: a source whose outline cannot be
// read gives its pages without bookmarks.
void keepOutline(platform::PdfDocument& target, const platform::PdfDocument& source, const std::vector<int>& pageFor)
{
    try {
        target.appendOutline(source, pageFor);
    } catch (const platform::PdfError&) {
    }
}

// Links between the pages copied (from `first` on, copies of the source's
// pages `copies`) are kept where they can be, as bookmarks are.
void keepLinks(platform::PdfDocument& target, const platform::PdfDocument& source, int first,
               const std::vector<int>& copies)
{
    try {
        target.relinkCopiedPages(source, first, copies);
    } catch (const platform::PdfError&) {
    }
}

// Appends every page of `document`, the links between them and the bookmarks that lead to them.
void appendPages(platform::PdfDocument& target, const platform::PdfDocument& document)
{
    if (document.isLocked())
        throw VORUdovarError::documentLocked();
    const int count = document.pageCount();
    const int first = target.pageCount();
    std::vector<int> pageFor(static_cast<size_t>(count), -1), copies;
    for (int index = 0; index < count; ++index) {
        auto page = document.page(index);
        if (!page)
            continue;
        pageFor[static_cast<size_t>(index)] = target.pageCount();
        copies.push_back(index);
        append(target, *page);
    }
    keepLinks(target, document, first, copies);
    keepOutline(target, document, pageFor);
}

// Makes the document the one its pages at `order` would make when copied.
bool keepOnly(platform::PdfDocument& document, const std::vector<int>& order)
{
    try {
        return document.keepOnlyPages(order);
    } catch (const platform::PdfError&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
}

} // namespace

std::unique_ptr<platform::PdfDocument>
PDFPageOperationsService::merge(const std::vector<const platform::PdfDocument*>& documents)
{
    auto merged = platform::PdfDocument::createEmpty();
    for (const platform::PdfDocument* document : documents)
        if (document)
            appendPages(*merged, *document);
    if (merged->pageCount() < 1)
        throw VORUdovarError::emptyDocument();
    return merged;
}

std::unique_ptr<platform::PdfDocument>
PDFPageOperationsService::mergeInto(std::unique_ptr<platform::PdfDocument>& first,
                                    const std::vector<const platform::PdfDocument*>& documents)
{
    // A document named again would give its pages again from the result,
    // and the outline the result has by then: it is copied as merge() copies.
    if (!first || documents.empty() || documents.front() != first.get() ||
        std::count(documents.begin(), documents.end(), first.get()) > 1)
        return merge(documents);
    for (const platform::PdfDocument* document : documents)
        if (document && document->isLocked())
            throw VORUdovarError::documentLocked();
    const int count = first->pageCount();
    std::vector<int> all(static_cast<size_t>(count));
    for (int index = 0; index < count; ++index)
        all[static_cast<size_t>(index)] = index;
    if (count < 1 || !keepOnly(*first, all))
        return merge(documents);
    for (size_t i = 1; i < documents.size(); ++i)
        if (documents[i])
            appendPages(*first, *documents[i]);
    return std::move(first);
}

std::unique_ptr<platform::PdfDocument> PDFPageOperationsService::merge(const std::vector<std::filesystem::path>& files)
{
    if (files.empty())
        throw VORUdovarError::emptyDocument();
    // A file named twice is opened once, so the pages' shared resources (fonts,
    // images) are copied once too.
    std::map<std::filesystem::path, std::unique_ptr<platform::PdfDocument>> opened;
    std::vector<const platform::PdfDocument*> documents;
    for (const auto& file : files) {
        std::error_code ec;
        std::filesystem::path key = std::filesystem::weakly_canonical(file, ec);
        if (ec)
            key = file;
        auto& document = opened[key];
        if (!document) {
            document = platform::PdfDocument::openFile(file);
            if (!document)
                throw VORUdovarError::failedToLoadDocument(fileName(file));
            if (document->isLocked())
                throw VORUdovarError::documentLocked();
        }
        documents.push_back(document.get());
    }
    // The merged document reads its pages' streams from the sources until it
    // is written; the layer keeps their bytes alive.
    return merge(documents);
}

std::unique_ptr<platform::PdfDocument> PDFPageOperationsService::split(const platform::PdfDocument& document,
                                                                       const std::string& rangeExpression)
{
    if (document.isLocked())
        throw VORUdovarError::documentLocked();
    return split(document, PDFPageRangeParser::parse(rangeExpression, document.pageCount()));
}

std::unique_ptr<platform::PdfDocument> PDFPageOperationsService::split(const platform::PdfDocument& document,
                                                                       const std::vector<std::int64_t>& pageIndices)
{
    requireUnlockedWithPages(document);
    if (pageIndices.empty())
        throw VORUdovarError::invalidPageRange("");
    auto result = platform::PdfDocument::createEmpty();
    // A link or bookmark leads to the first copy of its page.
    std::vector<int> pageFor(static_cast<size_t>(document.pageCount()), -1), copies;
    for (std::int64_t index : pageIndices) {
        requireIndex(document, index);
        int& at = pageFor[static_cast<size_t>(index)];
        if (at < 0)
            at = result->pageCount();
        copies.push_back(static_cast<int>(index));
        append(*result, *document.page(static_cast<int>(index)));
    }
    keepLinks(*result, document, 0, copies);
    keepOutline(*result, document, pageFor);
    return result;
}

std::unique_ptr<platform::PdfDocument>
PDFPageOperationsService::splitInPlace(std::unique_ptr<platform::PdfDocument>& document,
                                       const std::string& rangeExpression)
{
    if (!document)
        throw VORUdovarError::emptyDocument();
    if (document->isLocked())
        throw VORUdovarError::documentLocked();
    const std::vector<std::int64_t> indices = PDFPageRangeParser::parse(rangeExpression, document->pageCount());
    requireUnlockedWithPages(*document);
    if (indices.empty())
        throw VORUdovarError::invalidPageRange("");
    std::vector<int> order;
    for (std::int64_t index : indices) {
        requireIndex(*document, index);
        order.push_back(static_cast<int>(index));
    }
    if (!keepOnly(*document, order))
        return split(*document, indices);
    return std::move(document);
}

void PDFPageOperationsService::reorderPage(platform::PdfDocument& document, std::int64_t from, std::int64_t to)
{
    requireUnlockedWithPages(document);
    const int count = document.pageCount();
    if (from < 0 || from >= count)
        throw VORUdovarError::invalidPageIndex(from, count);
    if (to < 0 || to >= count)
        throw VORUdovarError::invalidPageIndex(to, count);
    if (from == to)
        return;
    document.movePage(static_cast<int>(from), static_cast<int>(to));
}

void PDFPageOperationsService::rotatePage(platform::PdfDocument& document, std::int64_t index, std::int64_t degrees)
{
    rotatePages(document, {index}, degrees);
}

void PDFPageOperationsService::rotatePages(platform::PdfDocument& document, const std::vector<std::int64_t>& indices,
                                           std::int64_t degrees)
{
    requireUnlockedWithPages(document);
    // Reduced first, so no sum can overflow; the result is the same for every
    // degrees value whose sum would fit.
    const int turn = static_cast<int>(degrees % 360);
    for (std::int64_t index : indices) {
        requireIndex(document, index);
        auto page = document.page(static_cast<int>(index));
        page->setRotation(page->rotation() + turn);
    }
}

void PDFPageOperationsService::deletePages(platform::PdfDocument& document, const std::vector<std::int64_t>& indices)
{
    requireUnlockedWithPages(document);
    std::set<std::int64_t> distinct(indices.begin(), indices.end());
    if (distinct.empty())
        return;
    const int count = document.pageCount();
    for (std::int64_t index : distinct)
        if (index < 0 || index >= count)
            throw VORUdovarError::invalidPageIndex(index, count);
    if (static_cast<std::int64_t>(distinct.size()) >= count)
        throw VORUdovarError::cannotDeleteAllPages();
    for (auto it = distinct.rbegin(); it != distinct.rend(); ++it)
        document.removePage(static_cast<int>(*it));
}

std::unique_ptr<platform::PdfDocument>
PDFPageOperationsService::createPDF(const std::vector<std::filesystem::path>& imageFiles)
{
    if (imageFiles.empty())
        throw VORUdovarError::invalidImageInput("No images provided.");
    std::vector<platform::Image> images;
    for (const auto& file : imageFiles) {
        try {
            images.push_back(platform::Image::decodeFile(file));
        } catch (const platform::ImageError&) {
            throw VORUdovarError::invalidImageInput(fileName(file));
        }
    }
    return createPDF(images);
}

std::unique_ptr<platform::PdfDocument> PDFPageOperationsService::createPDF(const std::vector<platform::Image>& images)
{
    if (images.empty())
        throw VORUdovarError::invalidImageInput("No images provided.");
    auto context = PDFRenderingUtilities::makePDFDataContext();
    platform::Bytes bytes;
    try {
        for (const auto& image : images) {
            platform::Rect box{0, 0, static_cast<double>(image.width()), static_cast<double>(image.height())};
            context->beginPage(box);
            context->context().drawImage(image.surface(), box);
            context->endPage();
        }
        bytes = context->close();
    } catch (const platform::GraphicsError&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
    auto document = platform::PdfDocument::open(std::move(bytes));
    if (!document)
        throw VORUdovarError::failedToCreatePDFContext();
    return document;
}

std::string PDFPageOperationsService::exportFileName(const std::string& baseName, std::int64_t index,
                                                     PDFExportFormat format)
{
    std::string base = platform::unicode::trimmed(baseName);
    for (char& c : base)
        if (c == '/')
            c = '-';
    if (base.empty())
        base = "page";
    return fmt::format("{}-{:03d}.{}", base, index + 1, fileExtension(format));
}

std::vector<std::filesystem::path>
PDFPageOperationsService::exportPages(const platform::PdfDocument& document,
                                      const std::optional<std::vector<std::int64_t>>& indices, PDFExportFormat format,
                                      double dpi, double jpegQuality, const std::filesystem::path& folder,
                                      const std::string& baseName)
{
    requireUnlockedWithPages(document);
    std::vector<std::int64_t> list;
    if (indices) {
        if (indices->empty())
            throw VORUdovarError::invalidPageRange("");
        list = *indices;
    } else {
        for (int i = 0; i < document.pageCount(); ++i)
            list.push_back(i);
    }
    std::filesystem::create_directories(folder); // its error is passed on as it is

    // The pages before an index out of range are written, then it fails.
    std::vector<int> pages;
    std::optional<std::int64_t> badIndex;
    for (std::int64_t index : list) {
        if (index < 0 || index >= document.pageCount() || !document.page(static_cast<int>(index))) {
            badIndex = index;
            break;
        }
        pages.push_back(static_cast<int>(index));
    }
    // Pages are rendered from the document's current bytes and written, each
    // file atomically, on every core; they are counted in page order, and the
    // first failure in page order is thrown (pages after it may have been
    // written by then).
    std::vector<std::filesystem::path> written;
    auto fileFor = [&](int index) { return folder / exportFileName(baseName, index, format); };
    const auto workerOptions = PDFPageWorkers::fromEnvironment();
    PDFPageWorkers::runBytes(
        std::make_shared<const platform::Bytes>(document.bytes()), pages,
        [&](const PDFPageRenderer& renderer, int index) {
            const platform::Bytes encoded = renderer.renderEncoded(index, dpi, format, jpegQuality);
            const std::filesystem::path file = fileFor(index);
            try {
                platform::writeFileAtomically(file, encoded);
            } catch (const platform::FileError&) {
                throw VORUdovarError::failedToWriteFile(std::filesystem::absolute(file).string());
            }
            return platform::Bytes{};
        },
        [&](std::size_t position, platform::Bytes&&) { written.push_back(fileFor(pages[position])); }, workerOptions);
    if (badIndex)
        requireIndex(document, *badIndex);
    return written;
}

} // namespace tanu::core
