#pragma once

#include "core/Models/PDFBatesConfig.h"
#include "core/Models/PDFCropMargins.h"
#include "core/Models/PDFExtractedAnnotationNote.h"
#include "core/Models/PDFOutlineItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tanu::platform {
class PdfDocument;
class PdfDocumentScan;
} // namespace tanu::platform

namespace tanu::core {

class PDFBatesCropAndOutlineEngine {
  public:
    // Bates numbering and cropping return the bytes of a new document and
    // leave the source alone; the result keeps the source's pages with their
    // outline, links, annotations and form fields, and carries no document
    // information.

    // Prints config.formattedStamp(i) on page i in Helvetica-Bold, in the
    // configured corner, on top of the page's content.
    // Throws VORUdovarError: documentLocked, emptyDocument, failedToCreatePDFContext.
    static std::vector<uint8_t> applyBatesNumbering(const platform::PdfDocument& document,
                                                    const PDFBatesConfig& config);

    // Cuts the margins off the selected pages (all pages for an absent or
    // blank range) by narrowing their crop boxes: nothing is deleted, and
    // every page is kept in order. Margins refer to the page as a reader sees
    // it; a cropped side never goes below 36 points.
    // Throws VORUdovarError: documentLocked, emptyDocument, the page-range
    // grammar's errors, failedToCreatePDFContext.
    static std::vector<uint8_t> cropPages(const platform::PdfDocument& document, const PDFCropMargins& margins,
                                          const std::optional<std::string>& rangeExpression);

    // Both on `document` itself, for a caller that owns it and writes it next
    // (no copy is made): the document is changed as the bytes above show it,
    // without document information. Throws as above.
    static void applyBatesNumberingInPlace(platform::PdfDocument& document, const PDFBatesConfig& config);
    static void cropPagesInPlace(platform::PdfDocument& document, const PDFCropMargins& margins,
                                 const std::optional<std::string>& rangeExpression);

    // Outline and notes: read what the document exposes in its current state
    // (a locked document has no outline and no pages); never fail.

    // The outline as a flat pre-order list. Items with a blank label are left
    // out, their descendants are not.
    static std::vector<PDFOutlineItem> extractBookmarks(const platform::PdfDocument& document);
    // Every annotation other than a link or pop-up whose contents are not
    // blank, by page, then in each page's annotation order.
    static std::vector<PDFExtractedAnnotationNote> extractAnnotationNotes(const platform::PdfDocument& document);
    // The notes as a Markdown review document headed by `title`.
    static std::string exportNotesAsMarkdown(const platform::PdfDocument& document, const std::string& title);

    // The same, read from a scan of a file (platform::PdfDocumentScan): the
    // same results as from the document opened from that file.
    static std::vector<PDFOutlineItem> extractBookmarks(const platform::PdfDocumentScan& scan);
    static std::vector<PDFExtractedAnnotationNote> extractAnnotationNotes(const platform::PdfDocumentScan& scan);
    static std::string exportNotesAsMarkdown(const platform::PdfDocumentScan& scan, const std::string& title);
};

} // namespace tanu::core
