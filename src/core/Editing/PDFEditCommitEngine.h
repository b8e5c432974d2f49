#pragma once

#include "core/Models/PDFDocumentMetadata.h"
#include "core/Models/PDFEditCommitResult.h"
#include "core/Models/PDFEditItem.h"
#include "platform/graphics/Geometry.h"
#include "platform/io/Bytes.h"

#include <optional>
#include <string>
#include <vector>

namespace tanu::platform {
class GraphicsContext;
class PdfDocument;
} // namespace tanu::platform

namespace tanu::core {

// The edit engine: burns pending edit items into a document, draws one item
// (the one routine the burn-in and the canvas preview share), stamps pages,
// inserts blank and duplicate pages and reads and writes the document
// information. Stateless; every operation may run on any thread.
class PDFEditCommitEngine {
  public:
    PDFEditCommitEngine() = delete;

    // Burns `items` into a new document made from `data`: every page keeps
    // its content, annotations, links and form fields, and the document its
    // outline, with each page's items drawn on top in list order. An empty
    // list returns `data` unchanged. Items whose page index is at or beyond
    // the page count are not drawn and are listed in the result.
    // Throws VORUdovarError: failedToLoadDocument("PDF"), documentLocked,
    // emptyDocument, failedToCreatePDFContext.
    static PDFEditCommitResult commit(const platform::Bytes& data, const std::vector<PDFEditItem>& items);

    // Draws one item into `context`, whose current space must be the upright
    // page space of a page of `pageSize` points (origin bottom left, y up).
    // Leaves the context's state as it found it; never fails (what cannot be
    // drawn is left out).
    static void draw(const PDFEditItem& item, platform::GraphicsContext& context, platform::Size pageSize);

    // Rebuilds the document with a diagonal watermark, a header line and a
    // footer line with optional page numbers on every page. Blank texts count
    // as absent. Throws VORUdovarError like commit().
    static platform::Bytes applyPageStamps(const platform::Bytes& data, const std::optional<std::string>& watermarkText,
                                           double watermarkOpacity, const std::optional<std::string>& headerText,
                                           const std::optional<std::string>& footerText, bool addPageNumbers);

    // Inserts a white page of at least 72 × 72 points at `index` clamped into
    // 0...pageCount. Throws VORUdovarError: documentLocked, failedToCreatePDFContext.
    static void insertBlankPage(platform::PdfDocument& document, long long index, platform::Size size);

    // Inserts a copy of the page at `index` right after it. Throws
    // VORUdovarError: documentLocked, invalidPageIndex, failedToCreatePDFContext.
    static void duplicatePage(platform::PdfDocument& document, long long index);

    static PDFDocumentMetadata readMetadata(const platform::PdfDocument& document);
    // Sets title, author and subject as given and the keywords as the trimmed,
    // non-empty comma-separated items; other entries are kept.
    static void updateMetadata(platform::PdfDocument& document, const PDFDocumentMetadata& metadata);
};

} // namespace tanu::core
