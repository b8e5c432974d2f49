// The read-only half of PDFBatesCropAndOutlineEngine: outline and notes.

#include "core/Engine/PDFBatesCropAndOutlineEngine.h"

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfDocumentScan.h"
#include "platform/unicode/Unicode.h"

#include <fmt/format.h>

#include <map>

namespace tanu::core {

namespace {

// Page indexes count from 0 and the numbers shown to readers from 1, so index 0 gives 1. A
// destination of another kind gives no number, and its item is then listed without a page.
std::optional<std::int64_t> pageNumberOf(const platform::PdfDestination& destination)
{
    if (destination.kind == platform::PdfDestination::Kind::page)
        return destination.pageIndex + 1;
    return std::nullopt;
}

// The layer's tree is finite and acyclic; its depth is bounded there too.
void walk(const platform::PdfOutlineNode& node, std::int64_t depth, const std::string& pathPrefix,
          std::vector<PDFOutlineItem>& result)
{
    // Each child is appended before its own children are walked, which is what makes the flat list
    // pre-order.
    for (size_t i = 0; i < node.children.size(); ++i) {
        const platform::PdfOutlineNode& child = node.children[i];
        // A missing label is treated like a blank one: both trim to an empty title.
        std::string title = platform::unicode::trimmed(child.label.value_or(""));
        std::optional<std::int64_t> page;
        using Kind = platform::PdfDestination::Kind;
        // A destination of kind none counts as absent, so the go-to action still gets its turn.
        if (child.destination && child.destination->kind != Kind::none) {
            // A destination naming a page that is not in the document gives no
            // page, without trying the action.
            page = pageNumberOf(*child.destination);
        } else if (child.goToAction) {
            page = pageNumberOf(*child.goToAction);
        }
        // The id is built from the position among all siblings, skipped ones included: the first
        // child of the third top-level item is "toc.2.0". A blank item leaves a gap in the
        // numbering, and ids stay unique.
        std::string id = fmt::format("{}.{}", pathPrefix, i);
        if (!title.empty())
            result.emplace_back(id, title, page, depth);
        // This runs for a skipped item too. Its children keep their depth in the tree, so the
        // depth can rise by more than one between neighbours in the list.
        if (!child.children.empty())
            walk(child, depth + 1, id, result);
    }
}

// Takes the text by value and edits that copy. Every slash goes, not just a leading one, so
// "/Link" and "Link" compare equal in notesOf.
std::string removeSlashes(std::string text)
{
    std::erase(text, '/');
    return text;
}

} // namespace

namespace {

std::vector<PDFOutlineItem> bookmarksUnder(const std::optional<platform::PdfOutlineNode>& root)
{
    std::vector<PDFOutlineItem> result;
    // Without an outline the list is empty. The root itself is not listed; its children start at
    // depth 0 with ids such as "toc.0".
    if (root)
        walk(*root, 0, "toc", result);
    return result;
}

// `annotationsOf(index)` gives the annotations of the page at `index`.
template <class AnnotationsOf>
std::vector<PDFExtractedAnnotationNote> notesOf(int pageCount, const AnnotationsOf& annotationsOf)
{
    std::vector<PDFExtractedAnnotationNote> notes;
    for (int index = 0; index < pageCount; ++index) {
        const std::int64_t pageNumber = index + 1;
        // The reference may point into a buffer that the next call refills, so it must not be used
        // beyond this round of the loop.
        const std::vector<platform::PdfAnnotation>& annotations = annotationsOf(index);
        for (size_t j = 0; j < annotations.size(); ++j) {
            const auto& annotation = annotations[j];
            // An annotation without a subtype passes as "Note" and is therefore kept if it has
            // contents.
            std::string type = removeSlashes(annotation.subtype.value_or("Note"));
            if (type == "Link" || type == "Popup")
                continue;
            std::string contents = platform::unicode::trimmed(annotation.contents.value_or(""));
            if (contents.empty())
                continue;
            // `j` counts all annotations of the page, including those passed over: if page 1 holds
            // a link and then a comment, the comment is "p1-a1".
            notes.emplace_back(fmt::format("p{}-a{}", pageNumber, j), pageNumber, type, contents, annotation.author);
        }
    }
    return notes;
}

std::string notesAsMarkdown(const std::vector<PDFExtractedAnnotationNote>& notes, int pageCount,
                            const std::string& title)
{
    std::vector<std::string> lines{
        "# " + title + " \u2014 PDF Review Notes",      "", fmt::format("- Pages: {}", pageCount),
        fmt::format("- Annotations: {}", notes.size()), "",
    };
    if (notes.empty()) {
        lines.push_back("_No text annotations or highlights found in this document._");
    } else {
        // The ordered map puts the page sections in ascending order, and pages without notes get
        // no heading. It holds pointers into `notes`, which must stay unchanged while they are in
        // use.
        std::map<std::int64_t, std::vector<const PDFExtractedAnnotationNote*>> byPage;
        for (const auto& note : notes)
            byPage[note.pageNumber].push_back(&note);
        for (const auto& [pageNumber, pageNotes] : byPage) {
            lines.push_back(fmt::format("## Page {}", pageNumber));
            for (const auto* note : pageNotes) {
                std::string line = "- **[" + note->type + "]** " + note->contents;
                // The author part is dropped when the author is absent or empty, so no empty pair
                // of underscores is printed.
                if (note->author && !note->author->empty())
                    line += " \u2014 _" + *note->author + "_";
                lines.push_back(line);
            }
            lines.push_back("");
        }
    }
    std::string text;
    // Line breaks go between lines only. With notes, the closing empty line makes the text end in
    // one line break; without notes it ends in none.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            text += '\n';
        text += lines[i];
    }
    return text;
}

} // namespace

std::vector<PDFOutlineItem> PDFBatesCropAndOutlineEngine::extractBookmarks(const platform::PdfDocument& document)
{
    return bookmarksUnder(document.outlineRoot());
}

std::vector<PDFOutlineItem> PDFBatesCropAndOutlineEngine::extractBookmarks(const platform::PdfDocumentScan& scan)
{
    return bookmarksUnder(scan.outlineRoot());
}

std::vector<PDFExtractedAnnotationNote>
PDFBatesCropAndOutlineEngine::extractAnnotationNotes(const platform::PdfDocument& document)
{
    // The buffer lives outside the lambda because the lambda returns a reference to it; a list
    // local to the lambda would be gone by the time notesOf reads it.
    std::vector<platform::PdfAnnotation> annotations;
    return notesOf(document.pageCount(), [&](int index) -> const std::vector<platform::PdfAnnotation>& {
        auto page = document.page(index);
        // A page that cannot be obtained counts as having no annotations, and the pages after it
        // keep their numbers.
        annotations = page ? page->annotations() : std::vector<platform::PdfAnnotation>{};
        return annotations;
    });
}

std::vector<PDFExtractedAnnotationNote>
PDFBatesCropAndOutlineEngine::extractAnnotationNotes(const platform::PdfDocumentScan& scan)
{
    return notesOf(scan.pageCount(),
                   [&](int index) -> const std::vector<platform::PdfAnnotation>& { return scan.annotations(index); });
}

std::string PDFBatesCropAndOutlineEngine::exportNotesAsMarkdown(const platform::PdfDocument& document,
                                                                const std::string& title)
{
    // The page count given is that of the whole document, not of the pages that have notes.
    return notesAsMarkdown(extractAnnotationNotes(document), document.pageCount(), title);
}

std::string PDFBatesCropAndOutlineEngine::exportNotesAsMarkdown(const platform::PdfDocumentScan& scan,
                                                                const std::string& title)
{
    return notesAsMarkdown(extractAnnotationNotes(scan), scan.pageCount(), title);
}

} // namespace tanu::core
