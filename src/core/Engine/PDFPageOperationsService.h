#pragma once

#include "core/Models/PDFExportFormat.h"
#include "platform/image/Image.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tanu::platform {
class PdfDocument;
}

namespace tanu::core {

// Page-level document operations. Merge, split and create return new
// documents and leave their inputs alone; reorder, rotate and delete change
// the document given; export writes image files. Indices are 0-based.
// Every failure is a VORUdovarError, except a folder the export cannot
// create, whose std::filesystem::filesystem_error is passed on.
class PDFPageOperationsService {
  public:
    // Copies of every page, in order, into a new document without information;
    // each document's bookmarks follow, in the same order, leading to the
    // copies, and its links lead to its own pages' copies.
    // Throws documentLocked, emptyDocument.
    static std::unique_ptr<platform::PdfDocument> merge(const std::vector<const platform::PdfDocument*>& documents);
    // Opens every file first. Throws emptyDocument, failedToLoadDocument(file
    // name), documentLocked.
    static std::unique_ptr<platform::PdfDocument> merge(const std::vector<std::filesystem::path>& files);
    // The same result made of `first` itself, which must be documents.front():
    // it is changed into the result and handed back (null afterwards), so its
    // pages are not copied and no second model of it is held. When it cannot
    // be (it has a form, or is named again), as merge() above, `first` left alone.
    static std::unique_ptr<platform::PdfDocument> mergeInto(std::unique_ptr<platform::PdfDocument>& first,
                                                            const std::vector<const platform::PdfDocument*>& documents);

    // Throws documentLocked, emptyDocument, invalidPageRange, invalidPageIndex.
    static std::unique_ptr<platform::PdfDocument> split(const platform::PdfDocument& document,
                                                        const std::string& rangeExpression);
    // Repeated indices give repeated pages. The bookmarks and links that
    // lead to kept pages are kept (leading to the first copy). Throws documentLocked,
    // emptyDocument, invalidPageRange("") for no indices, invalidPageIndex.
    static std::unique_ptr<platform::PdfDocument> split(const platform::PdfDocument& document,
                                                        const std::vector<std::int64_t>& pageIndices);
    // The same result made of the document itself, as mergeInto makes it
    // (null afterwards); when it cannot be, as split(), the document left alone.
    static std::unique_ptr<platform::PdfDocument> splitInPlace(std::unique_ptr<platform::PdfDocument>& document,
                                                               const std::string& rangeExpression);

    // The page at `from` ends at index `to`. Throws documentLocked,
    // emptyDocument, invalidPageIndex.
    static void reorderPage(platform::PdfDocument& document, std::int64_t from, std::int64_t to);
    // Adds `degrees` to each page's rotation (kept in 0...359), one page after
    // the other: a bad index fails after the pages before it were turned.
    static void rotatePage(platform::PdfDocument& document, std::int64_t index, std::int64_t degrees);
    static void rotatePages(platform::PdfDocument& document, const std::vector<std::int64_t>& indices,
                            std::int64_t degrees);
    // Removes the distinct indices, or nothing when any check fails. Throws
    // documentLocked, emptyDocument, invalidPageIndex, cannotDeleteAllPages.
    static void deletePages(platform::PdfDocument& document, const std::vector<std::int64_t>& indices);

    // One page per image, one point per pixel. Throws invalidImageInput (file
    // name, or "No images provided."), failedToCreatePDFContext.
    static std::unique_ptr<platform::PdfDocument> createPDF(const std::vector<std::filesystem::path>& imageFiles);
    static std::unique_ptr<platform::PdfDocument> createPDF(const std::vector<platform::Image>& images);

    // Writes "<base>-<page, at least 3 digits>.<png|jpg>" for each page (all
    // pages when `indices` is none) into `folder`, created when missing, each
    // file atomically. Returns the files written, in order. Throws
    // documentLocked, emptyDocument, invalidPageRange(""), invalidPageIndex,
    // the rasteriser's and encoder's errors, failedToWriteFile(path).
    static std::vector<std::filesystem::path> exportPages(const platform::PdfDocument& document,
                                                          const std::optional<std::vector<std::int64_t>>& indices,
                                                          PDFExportFormat format, double dpi, double jpegQuality,
                                                          const std::filesystem::path& folder,
                                                          const std::string& baseName);

    // The file name exportPages gives page `index` (0-based).
    static std::string exportFileName(const std::string& baseName, std::int64_t index, PDFExportFormat format);
};

} // namespace tanu::core
