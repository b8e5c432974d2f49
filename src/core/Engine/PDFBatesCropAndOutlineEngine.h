#pragma once

#include "core/Models/PDFExtractedAnnotationNote.h"
#include "core/Models/PDFOutlineItem.h"

#include <string>
#include <vector>

namespace tanu::platform {
class PdfDocument;
}

namespace tanu::core {

class PDFBatesCropAndOutlineEngine {
public:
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
};

} // namespace tanu::core
