/*
 * Builds small PDFs in memory and checks what the engine reads out of them: the bookmark tree as a
 * flat list, and annotation comments as notes and as Markdown. The fixtures hold raw PDF objects
 * in which OBJn stands for the n-th extra object and PAGEn for the n-th page, both counted from
 * zero. Results are compared as whole lists, so ids, order and missing values count as much as the
 * text.
 */
#include "core/Engine/PDFBatesCropAndOutlineEngine.h"

#include "platform/pdf/PdfDocument.h"
#include "support/PdfFixtures.h"

#include <gtest/gtest.h>

using namespace tanu;
using namespace tanu::core;
using namespace tanu::test;
using platform::PdfDocument;
using Engine = PDFBatesCropAndOutlineEngine;

namespace {
// The catalog points at OBJ0, so items[0] has to be the outline root; the bookmarks follow from
// OBJ1 on.
std::unique_ptr<PdfDocument> withOutline(int pages, const std::vector<std::string>& items)
{
    TestDocument d;
    d.pages.resize(static_cast<size_t>(pages));
    d.catalog = "/Outlines OBJ0";
    d.extraObjects = items;
    return PdfDocument::open(toBytes(makePdf(d)));
}
} // namespace

TEST(PDFBatesCropAndOutlineEngineOutline, ListsBookmarksInPreOrder)
{
    auto doc = withOutline(
        6, {
               "<< /Type /Outlines /First OBJ1 >>",
               // A blank label is not listed; its children are, counted through it.
               "<< /Title (   ) /Parent OBJ0 /First OBJ2 /Next OBJ4 >>",
               "<< /Title (  First child\n) /Parent OBJ1 /Dest [PAGE3 /Fit] /Next OBJ3 >>",
               "<< /Title (Second child) /Parent OBJ1 /Dest [OBJ6 /Fit] /A << /S /GoTo /D [PAGE1 /Fit] >> >>",
               "<< /Title (Action only) /Parent OBJ0 /A << /S /GoTo /D [PAGE4 /Fit] >> /Next OBJ5 >>",
               "<< /Title (Nowhere) /Parent OBJ0 >>",
               "<< /Type /Page /MediaBox [0 0 10 10] >>",
           });
    auto items = Engine::extractBookmarks(*doc);
    // Pages count from one, so PAGE3 gives 4. The blank label still takes position 0, which is why
    // its children are toc.0.0 and toc.0.1 and the next top item is toc.1. "Second child" has no
    // page: its /Dest names a page object outside the page tree, and the action to PAGE1 does not
    // step in.
    std::vector<PDFOutlineItem> expected{
        {"toc.0.0", "First child", 4, 1},
        {"toc.0.1", "Second child", std::nullopt, 1},
        {"toc.1", "Action only", 5, 0},
        {"toc.2", "Nowhere", std::nullopt, 0},
    };
    EXPECT_EQ(items, expected);
    EXPECT_EQ(items[1].toJson().dump(), R"({"depth":1,"id":"toc.0.1","title":"Second child"})");
    EXPECT_EQ(PDFOutlineItem::fromJson(items[0].toJson()), items[0]);

    EXPECT_TRUE(Engine::extractBookmarks(*PdfDocument::open(toBytes(makeNumberedPdf(2)))).empty());
}

TEST(PDFBatesCropAndOutlineEngineOutline, CraftedOutlinesEndWithoutHanging)
{
    // A deep chain: each item is the only child of the one before.
    std::vector<std::string> items{"<< /First OBJ1 >>"};
    const int depth = 300; // beyond the depth the layer follows
    for (int i = 1; i <= depth; ++i) {
        std::string item = "<< /Title (L" + std::to_string(i) + ")";
        if (i < depth)
            item += " /First OBJ" + std::to_string(i + 1);
        items.push_back(item + " >>");
    }
    auto deep = Engine::extractBookmarks(*withOutline(1, items));
    EXPECT_FALSE(deep.empty());
    // The walk stops somewhere above level 300 and keeps what it has listed so far: a partial
    // result, not an empty one.
    EXPECT_LT(deep.size(), static_cast<size_t>(depth));

    // Siblings that loop back, and a child that points at its parent.
    auto loop =
        withOutline(1, {"<< /First OBJ1 >>", "<< /Title (A) /Next OBJ2 /First OBJ1 >>", "<< /Title (B) /Next OBJ1 >>"});
    auto items2 = Engine::extractBookmarks(*loop);
    // OBJ1 is its own first child and B leads back to it, yet A and B are listed once each.
    ASSERT_EQ(items2.size(), 2u);
    EXPECT_EQ(items2[1].id, "toc.1");
}

TEST(PDFBatesCropAndOutlineEngineOutline, ExtractsNotesAndMarkdown)
{
    TestDocument d;
    d.pages.resize(10);
    d.pages[1].annots = {
        "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Contents (link text) >>",
        "<< /Type /Annot /Subtype /Popup /Rect [0 0 1 1] /Contents (popup text) >>",
        "<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] /Contents (  \n ) >>",
        "<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] /Contents ( Check\nthis ) /T (Ada) >>",
        "<< /Type /Annot /Subtype /Highlight /Rect [0 0 1 1] /Contents (Marked) /T () >>",
    };
    d.pages[9].annots = {"<< /Type /Annot /Rect [0 0 1 1] /Contents (Untyped) >>"};
    auto doc = PdfDocument::open(toBytes(makePdf(d)));
    auto notes = Engine::extractAnnotationNotes(*doc);
    // The number after "a" is the zero-based place among the page's annotations, skipped ones
    // included: link, popup and blank square take 0 to 2, so the first note is p2-a3. Outer blanks
    // are trimmed, the inner line break stays. An empty /T gives an empty author, an absent one
    // gives none.
    std::vector<PDFExtractedAnnotationNote> expected{
        {"p2-a3", 2, "Text", "Check\nthis", "Ada"},
        {"p2-a4", 2, "Highlight", "Marked", ""},
        {"p10-a0", 10, "Note", "Untyped", std::nullopt},
    };
    EXPECT_EQ(notes, expected);
    EXPECT_EQ(notes[1].toJson().dump(),
              R"({"author":"","contents":"Marked","id":"p2-a4","pageNumber":2,"type":"Highlight"})");
    EXPECT_EQ(notes[2].toJson().find("author"), nullptr);
    EXPECT_EQ(PDFExtractedAnnotationNote::fromJson(notes[2].toJson()), notes[2]);

    // In Markdown an empty author adds no suffix, just like an absent one.
    EXPECT_EQ(Engine::exportNotesAsMarkdown(*doc, "a.pdf"),
              "# a.pdf \u2014 PDF Review Notes\n\n- Pages: 10\n- Annotations: 3\n\n"
              "## Page 2\n- **[Text]** Check\nthis \u2014 _Ada_\n- **[Highlight]** Marked\n\n"
              "## Page 10\n- **[Note]** Untyped\n");

    auto empty = PdfDocument::createEmpty();
    EXPECT_EQ(Engine::exportNotesAsMarkdown(*empty, "x"),
              "# x \u2014 PDF Review Notes\n\n- Pages: 0\n- Annotations: 0\n\n"
              "_No text annotations or highlights found in this document._");
}
