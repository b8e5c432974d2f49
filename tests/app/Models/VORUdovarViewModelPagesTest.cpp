/*
 * Drives page navigation, text search, page operations, export, metadata and stamps through the
 * view model, on small PDFs written for each test. Searches and page operations run in the
 * background, so a test asks for them, calls waitIdle and then reads the active tab; checks placed
 * before waitIdle pin down what must not have changed yet. Pending edits and redactions carry a
 * page index and normalized coordinates, and much of the code checks that both follow when pages
 * turn, move, appear or go away, in the undo snapshots as well.
 */
#include "StudioTestSupport.h"

#include "core/Engine/PDFRenderingUtilities.h"

#include <fmt/format.h>

namespace tanu::studio::test {
namespace {

using PagesTest = StudioTest;

// Builds an ink item whose one stroke holds just the given point, so a test can follow that point
// through a rotation. The box is fixed and does not depend on the point.
core::PDFEditItem ink(std::int64_t page, core::PDFNormalizedPoint point)
{
    core::PDFEditItem item(platform::Uuid::random(), page, core::PDFEditItemKind::ink, {0.1, 0.6, 0.3, 0.2}, "",
                           "Helvetica", 14, false, false, core::PDFEditColor::black, std::nullopt, 2, 1, {{point}},
                           std::nullopt, std::nullopt, std::nullopt, true);
    return item;
}

// The default box serves tests in which only the page of the region matters.
core::RedactionRegion region(std::int64_t page, platform::Rect rect = {0.1, 0.1, 0.2, 0.2})
{
    return core::RedactionRegion(platform::Uuid::random(), page, rect);
}

// Lists the page of each pending edit in list order, unsorted, so an expected {2, 1} also checks
// that the items kept their order.
std::vector<std::int64_t> editPages(const PDFTabDocument& tab)
{
    std::vector<std::int64_t> pages;
    for (const auto& e : tab.pendingEdits())
        pages.push_back(e.pageIndex);
    return pages;
}

// Does the same for redactions.
std::vector<std::int64_t> redactionPages(const PDFTabDocument& tab)
{
    std::vector<std::int64_t> pages;
    for (const auto& r : tab.pendingRedactions())
        pages.push_back(r.pageIndex);
    return pages;
}

TEST_F(PagesTest, GoToPageClampsIntoTheDocument)
{
    model->openURLs({writePdf("ten.pdf", std::vector<std::string>(10, "x"))});
    // Pages count from 0, so with ten pages -3 ends at 0 and 999 at 9.
    model->goToPage(-3);
    EXPECT_EQ(active().activePageIndex(), 0);
    model->goToPage(999);
    EXPECT_EQ(active().activePageIndex(), 9);
}

TEST_F(PagesTest, SearchTrimsTheQueryAndWrapsAround)
{
    model->openURLs({writePdf("s.pdf", {"Invoice one", "No match", "invoice two INVOICE three"})});
    // The spaces and the line break are left out of the search, but the stored query stays as it
    // was typed. Case does not matter: one match on the first page and two on the third.
    model->search().setSearchQuery("  Invoice \n");
    model->performSearch();
    waitIdle();
    ASSERT_EQ(model->search().searchMatches().size(), 3u);
    EXPECT_EQ(model->search().searchMatches()[0].pageIndex, 0);
    EXPECT_EQ(model->search().searchMatches()[2].pageIndex, 2);
    EXPECT_EQ(model->search().searchQuery(), "  Invoice \n");
    // From the last of three matches the next one is the first again, and going back from there
    // returns to the last.
    model->search().setActiveMatchIndex(2);
    model->nextSearchMatch();
    EXPECT_EQ(model->search().activeMatchIndex(), 0);
    model->previousSearchMatch();
    EXPECT_EQ(model->search().activeMatchIndex(), 2);
    // A blank query is not skipped: it clears the matches of the search before.
    model->search().setSearchQuery("   ");
    model->performSearch();
    waitIdle();
    EXPECT_TRUE(model->search().searchMatches().empty());
}

TEST_F(PagesTest, SearchMatchesAreGoneOnceTheDocumentChanges)
{
    model->openURLs({writePdf("s.pdf", {"Invoice", "Invoice"})});
    model->search().setSearchQuery("Invoice");
    model->performSearch();
    waitIdle();
    ASSERT_EQ(model->search().searchMatches().size(), 2u);
    // A changed document drops the matches and does not search again by itself. The new search
    // finds the one page left, and turning that page drops its match too, although the text is the
    // same.
    model->deletePage(0);
    waitIdle();
    EXPECT_TRUE(model->search().searchMatches().empty());
    model->performSearch();
    waitIdle();
    EXPECT_EQ(model->search().searchMatches().size(), 1u);
    model->rotatePage(0, 90);
    waitIdle();
    EXPECT_TRUE(model->search().searchMatches().empty());
}

TEST_F(PagesTest, SearchInALockedDocumentFindsNothing)
{
    // No password is given, so the pages cannot be read; the search must still come to an end,
    // with no matches.
    model->openURLs({encrypted(writePdf("p.pdf", {"Invoice"}), "locked.pdf")});
    model->search().setSearchQuery("Invoice");
    model->performSearch();
    waitIdle();
    EXPECT_TRUE(model->search().searchMatches().empty());
}

// Each page's matches, page by page through the document itself.
std::vector<PDFSearchMatch> pageByPage(const platform::PdfDocument& document, const std::string& query)
{
    // Makes one match per rectangle, the form in which the search result is compared with it.
    std::vector<PDFSearchMatch> matches;
    for (int i = 0; i < document.pageCount(); ++i)
        for (const auto& rect : document.page(i)->find(query))
            matches.push_back({i, {rect}});
    return matches;
}

// The search reads pages on every core; what it finds is what the document
// finds page by page, in page order, each page's rectangles its own (every
// page holds its matches at other places), also once the document changed
// and for a page the document reads differently (an empty crop box).
TEST_F(PagesTest, SearchFindsWhatThePagesFindInPageOrder)
{
    TestDocument doc;
    for (int i = 0; i < 40; ++i) {
        TestPage page;
        // Page i holds i % 3 + 1 matches. The first 39 pages make 13 rounds of 1 + 2 + 3 = 6,
        // which is 78, and page 39 adds one: 79. The start moves 3 points right and 2 down per
        // page, so a rectangle credited to the wrong page would not compare equal.
        for (int k = 0; k <= i % 3; ++k)
            page.content += fmt::format("BT /F1 12 Tf {} {} Td (Invoice) Tj ET ", 72 + 3 * i, 700 - 40 * k - 2 * i);
        if (i == 7)
            page.extraEntries = "/CropBox [0 0 0 0]";
        if (i == 11)
            page.rotate = 90;
        doc.pages.push_back(page);
    }
    model->openURLs({writePdf("many.pdf", doc)});
    model->search().setSearchQuery("invoice");
    // The count is checked against the expected list first, as two empty lists would compare equal
    // and prove nothing.
    auto check = [&](std::size_t count) {
        model->performSearch();
        waitIdle();
        auto expected = pageByPage(*active().document(), "invoice");
        ASSERT_EQ(expected.size(), count);
        EXPECT_EQ(model->search().searchMatches(), expected);
    };
    check(79);
    // Neither operation is waited for before the next one is asked for. Turning page 3 changes
    // where its match lies; deleting page 0 takes its single match away, 79 - 1 = 78.
    model->rotatePage(3, 90);
    model->deletePage(0);
    waitIdle();
    check(78);
}

// The search shows its first match as soon as it is found, the page with it
// the active one, while the pages after it are still read; later matches
// add to the count.
TEST_F(PagesTest, SearchShowsItsFirstMatchWhileItRuns)
{
    // The first match comes early and the second far behind it, which leaves many pages to read
    // after the first one is shown.
    std::vector<std::string> texts(400, "Nothing here");
    texts[5] = "Needle early";
    texts[350] = "Needle late";
    model->openURLs({writePdf("long.pdf", texts)});
    waitIdle();
    // Starts away from both matches, so that page 5 can become the active one only through the
    // search.
    model->goToPage(200);
    struct Shown {
        int count, page;
        bool searching;
    };
    std::optional<Shown> firstShown;
    // Keeps the state at the first signal that comes with a match and ignores later ones. The slot
    // refers to locals of this test, so it is disconnected before they go out of scope.
    auto watch = QObject::connect(&model->search(), &StudioSearchStore::changed, [&] {
        if (!firstShown && model->search().searchMatchCount() > 0)
            firstShown =
                Shown{model->search().searchMatchCount(), active().activePageIndex(), model->search().isSearching()};
    });
    model->search().setSearchQuery("needle");
    model->performSearch();
    waitIdle();
    QObject::disconnect(watch);
    ASSERT_TRUE(firstShown);
    EXPECT_EQ(firstShown->count, 1);
    EXPECT_EQ(firstShown->page, 5);
    EXPECT_TRUE(firstShown->searching) << "shown before the last page was read";
    ASSERT_EQ(model->search().searchMatchCount(), 2);
    EXPECT_EQ(model->search().searchMatches()[0].pageIndex, 5);
    EXPECT_EQ(model->search().searchMatches()[1].pageIndex, 350);
    EXPECT_EQ(model->search().activeMatchIndex(), 0);
    EXPECT_EQ(active().activePageIndex(), 5) << "the view stays on the first match";
    model->nextSearchMatch();
    EXPECT_EQ(active().activePageIndex(), 350);
}

// A new search while one runs leaves nothing of the first one behind, nor
// does a document changed under a running search.
TEST_F(PagesTest, ARunningSearchGoesStaleOnANewQueryOrAChangedDocument)
{
    std::vector<std::string> texts(400, "Nothing here");
    // The first page answers both queries and the last one only "needle", so a match that lands
    // too late would show up in the count.
    texts[0] = "Needle Thread";
    texts[399] = "Needle";
    model->openURLs({writePdf("long.pdf", texts)});
    waitIdle();
    // Both rounds interrupt a search for "needle": the first by turning a page, once its flag is
    // true, the other by a new query, which ends with its own match.
    for (bool changeDocument : {false, true}) {
        ASSERT_TRUE(searchInterrupted("needle", [&] {
            if (changeDocument) {
                model->rotatePage(1, 90);
            } else {
                model->search().setSearchQuery("thread");
                model->performSearch();
            }
        }));
        // "thread" only on the first page; the second needle never lands.
        ASSERT_EQ(model->search().searchMatchCount(), changeDocument ? 0 : 1);
        EXPECT_FALSE(model->search().isSearching());
    }
}

// The rectangles are upright page space: origin at the bottom left of the
// upright crop box, y up — for a turned page and a crop box that does not
// start at the origin alike.
TEST_F(PagesTest, SearchRectanglesAreInUprightPageSpace)
{
    TestDocument doc;
    TestPage cropped;
    // The text starts at (150, 600) and the crop box at (100, 200), so in page space the word
    // starts at x = 50 with its baseline at y = 400. The limits below leave room for the descender
    // of the "pp" and for the height of the capital.
    cropped.content = "BT /F1 12 Tf 150 600 Td (Cropped) Tj ET";
    cropped.extraEntries = "/CropBox [100 200 500 700]";
    doc.pages.push_back(cropped);
    doc.pages.push_back(textPage(612, 792, "Rotated", 90));
    model->openURLs({writePdf("geometry.pdf", doc)});
    model->search().setSearchQuery("Cropped");
    model->performSearch();
    waitIdle();
    ASSERT_EQ(model->search().searchMatches().size(), 1u);
    platform::Rect r = model->search().searchMatches()[0].rects.at(0);
    EXPECT_NEAR(r.x, 50, 2);
    EXPECT_GT(r.y, 390);
    EXPECT_LT(r.y, 402);
    EXPECT_GT(r.maxY(), 405);
    EXPECT_LT(r.maxY(), 416);
    model->search().setSearchQuery("Rotated");
    model->performSearch();
    waitIdle();
    ASSERT_EQ(model->search().searchMatches().size(), 1u);
    r = model->search().searchMatches()[0].rects.at(0);
    // Turned clockwise, the baseline start (72, 720) of the 612 × 792 page
    // stands at (720, 540) of the 792 × 612 upright page; the word runs down.
    EXPECT_GT(r.x, 700);
    EXPECT_LT(r.maxX(), 740);
    EXPECT_GT(r.maxY(), 530);
    EXPECT_LT(r.maxY(), 550);
    EXPECT_GT(r.height, r.width);
}

// Ranges count pages from 1, so "2-3" takes the second and third page. The new tab becomes the
// active one, and the source keeps its three pages.
TEST_F(PagesTest, SplitMakesADirtyTabOfTheRange)
{
    model->openURLs({writePdf("Report.pdf", {"One", "Two", "Three"})});
    auto source = model->activeTab();
    model->splitActiveDocument("2-3");
    waitIdle();
    ASSERT_EQ(model->tabs().size(), 2u);
    EXPECT_EQ(active().title(), "Report (2-3)");
    EXPECT_EQ(active().pageCount(), 2);
    EXPECT_TRUE(active().isDirty());
    EXPECT_EQ(toast(), "Extracted 2 pages to new tab.");
    EXPECT_EQ(source->pageCount(), 3);
    // Goes back to the source, as the new tab is active after the split. It has no page 5, so the
    // range is refused and no third tab appears.
    model->selectTab(source->id());
    model->splitActiveDocument("5");
    waitIdle();
    EXPECT_EQ(toast(), "Invalid page range expression: \"5\". Example: 1-3, 5, 7-9");
    EXPECT_EQ(model->tabs().size(), 2u);
}

TEST_F(PagesTest, RotatingTurnsThePageAndWhatIsPendingOnIt)
{
    model->openURLs({writePdf("r.pdf", {"One", "Two"})});
    // A clockwise quarter turn takes a point (x, y) to (y, 1 - x), so the top left corner (0, 1)
    // becomes the top right one (1, 1). For the redaction box the new x is the old y, 0.7, and the
    // new y is 1 - (0.1 + 0.3) = 0.6.
    model->addEditItem(ink(0, {0.0, 1.0}));
    model->addRedaction(region(0, {0.1, 0.7, 0.3, 0.2}));
    model->addRedaction(region(1, {0.1, 0.7, 0.3, 0.2}));
    model->rotatePage(0, 90);
    waitIdle();
    EXPECT_EQ(active().document()->page(0)->rotation(), 90);
    EXPECT_TRUE(active().isDirty());
    const auto& edit = active().pendingEdits().at(0);
    EXPECT_DOUBLE_EQ(edit.strokes[0][0].x, 1.0);
    EXPECT_DOUBLE_EQ(edit.strokes[0][0].y, 1.0);
    EXPECT_NEAR(active().pendingRedactions()[0].normalizedRect.x, 0.7, 1e-9);
    EXPECT_NEAR(active().pendingRedactions()[0].normalizedRect.y, 0.6, 1e-9);
    EXPECT_NEAR(active().pendingRedactions()[1].normalizedRect.x, 0.1, 1e-9); // other page untouched
    // The undo snapshot turned too: undoing the add finds the turned list.
    model->undoEdit();
    EXPECT_TRUE(active().pendingEdits().empty());
    model->redoEdit();
    EXPECT_DOUBLE_EQ(active().pendingEdits().at(0).strokes[0][0].x, 1.0);
    // Sets the rotation on the document directly and bumps the revision to announce it. A further
    // 90 on top of 270 has to wrap to 0 and not give 360.
    active().document()->page(1)->setRotation(270);
    active().bumpRevision(true);
    model->rotatePage(1, 90);
    waitIdle();
    EXPECT_EQ(active().document()->page(1)->rotation(), 0);
    // The page does not exist; the message counts from 1, so index 5 is reported as 6.
    model->rotatePage(5, 90);
    waitIdle();
    EXPECT_EQ(toast(), "Page index 6 is out of bounds (total pages: 2).");
}

TEST_F(PagesTest, RotatingKeepsTextStampAndImageItemsUprightAtTheirSize)
{
    model->openURLs({writePdf("upright.pdf", {"Page"})});
    waitIdle();
    const platform::Rect box{0.1, 0.8, 0.6, 0.06}; // 367.2 × 47.52 points on 612 × 792
    const std::string line = "One wide line of burnt in text";
    for (auto kind : {core::PDFEditItemKind::text, core::PDFEditItemKind::stamp, core::PDFEditItemKind::image}) {
        SCOPED_TRACE(std::string(core::rawValue(kind)));
        core::PDFEditItem item(platform::Uuid::random(), 0, kind, box, line, "Helvetica", 14, false, false,
                               core::PDFEditColor::black, std::nullopt, 2, 1, {}, std::nullopt, std::nullopt,
                               std::nullopt, false);
        // Puts the same box in as an item and as a redaction, since one has to stay upright while
        // the other turns with the page.
        active().setPendingEdits({item});
        active().setPendingRedactions({region(0, box)});
        model->rotatePage(0, 90);
        waitIdle();
        const auto& rect = active().pendingEdits().at(0).normalizedRect;
        // The same points on the turned page of 792 × 612 ...
        EXPECT_NEAR(rect.width * 792, 0.6 * 612, 1e-6);
        EXPECT_NEAR(rect.height * 612, 0.06 * 792, 1e-6);
        // ... centred where the page took its centre (0.4, 0.83) → (0.83, 0.6),
        // moved left just enough to stay on the page.
        EXPECT_NEAR(rect.x, 1 - rect.width, 1e-9);
        // The width is 367.2 / 792, about 0.464. Centred on 0.83 the box would end near 1.06, so
        // it moves left to start near 0.536. The height of 47.52 / 612, about 0.078, fits, and y
        // stays centred on 0.6.
        EXPECT_NEAR(rect.y + rect.height / 2, 0.6, 1e-9);
        // A redaction box covers the same content, so it turns with it.
        const auto& covered = active().pendingRedactions().at(0).normalizedRect;
        EXPECT_NEAR(covered.width, 0.06, 1e-9);
        EXPECT_NEAR(covered.height, 0.6, 1e-9);
        // Turns the page back so that the next kind starts from an upright page again.
        model->rotatePage(0, -90);
        waitIdle();
    }
    // Burnt in after the turn, the text still reads as one line.
    core::PDFEditItem text(platform::Uuid::random(), 0, core::PDFEditItemKind::text, box, line, "Helvetica", 14, false,
                           false, core::PDFEditColor::black, std::nullopt, 2, 1, {}, std::nullopt, std::nullopt,
                           std::nullopt, false);
    active().setPendingEdits({text});
    active().setPendingRedactions({});
    model->rotatePage(0, 90);
    waitIdle();
    // The item was never committed; saving has to write the pending text into the file itself.
    auto saved = dir / "upright-saved.pdf";
    dialogs->answerFile(saved);
    model->saveActiveDocumentAs();
    waitIdle();
    EXPECT_NE(pdftotext(saved).find(line), std::string::npos) << pdftotext(saved);
}

TEST_F(PagesTest, MovingCarriesPendingItemsWithTheirPages)
{
    model->openURLs({writePdf("m.pdf", {"A", "B", "C"})});
    model->addEditItem(ink(0, {0.5, 0.5}));
    model->addEditItem(ink(2, {0.5, 0.5}));
    model->addRedaction(region(1));
    // A goes to the end, B moves to 0 and C to 1. The edits on A and C therefore change from {0,
    // 2} to {2, 1}, and the redaction on B from 1 to 0. The active page follows the moved one.
    model->movePage(0, 2);
    waitIdle();
    EXPECT_EQ(active().activePageIndex(), 2);
    EXPECT_EQ(editPages(active()), (std::vector<std::int64_t>{2, 1}));
    EXPECT_EQ(redactionPages(active()), (std::vector<std::int64_t>{0}));
    // Undoes the edit on C. The snapshot was taken before the move, yet the edit on A has to come
    // back at its new page 2.
    model->undoEdit();
    EXPECT_EQ(editPages(active()), (std::vector<std::int64_t>{2}));
}

// Each page operation tells its revision where the pages went, so the
// pictures of the pages it did not change can stay; any other revision step
// tells nothing.
TEST_F(PagesTest, APageOperationsRevisionTellsWhereThePagesWent)
{
    model->openURLs({writePdf("w.pdf", {"A", "B", "C"})});
    EXPECT_FALSE(active().lastPageMap());
    model->rotatePage(1, 90);
    waitIdle();
    ASSERT_TRUE(active().lastPageMap());
    // The map takes the index before the operation. Turning leaves the page in its place and
    // counts one quarter turn for it, and none for its neighbour.
    EXPECT_EQ(active().lastPageMap()->newIndex(1), 1);
    EXPECT_EQ(active().lastPageMap()->quarterTurns(1), 1);
    EXPECT_EQ(active().lastPageMap()->quarterTurns(0), 0);
    model->movePage(0, 2);
    waitIdle();
    ASSERT_TRUE(active().lastPageMap());
    // Describes the latest operation alone: the move sends 0 to 2 and 2 to 1, with nothing left of
    // the rotation before it.
    EXPECT_EQ(active().lastPageMap()->newIndex(0), 2);
    EXPECT_EQ(active().lastPageMap()->newIndex(2), 1);
    model->deletePage(0);
    waitIdle();
    ASSERT_TRUE(active().lastPageMap());
    // A deleted page has no new index.
    EXPECT_EQ(active().lastPageMap()->newIndex(0), std::nullopt);
    active().bumpRevision(true);
    EXPECT_FALSE(active().lastPageMap());
}

TEST_F(PagesTest, DeletingDropsAndRenumbersPendingItems)
{
    model->openURLs({writePdf("d.pdf", {"A", "B", "C", "D"})});
    // Deleting page 1 drops the edit and the redaction on it. The edit on page 0 stays, the one on
    // 3 moves to 2, and the redaction on 2 moves to 1.
    for (int page : {0, 1, 3})
        model->addEditItem(ink(page, {0.5, 0.5}));
    model->addRedaction(region(1));
    model->addRedaction(region(2));
    model->deletePage(1);
    waitIdle();
    EXPECT_EQ(active().pageCount(), 3);
    EXPECT_EQ(editPages(active()), (std::vector<std::int64_t>{0, 2}));
    EXPECT_EQ(redactionPages(active()), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(toast(), "Deleted page 2.");
    model->openURLs({writePdf("one.pdf", {"Only"})});
    // A PDF needs at least one page, so deleting the only one is refused and the document stays as
    // it is.
    model->deletePage(0);
    waitIdle();
    EXPECT_EQ(toast(), "Cannot delete all pages from a PDF document.");
    EXPECT_EQ(active().pageCount(), 1);
}

// A page operation changes a document of its own on a worker: the tab keeps
// its document, pages and revision until the result lands. Operations asked
// for in a row apply in order, each to the result of the one before; one
// that fails in between changes nothing.
TEST_F(PagesTest, PageOperationsChangeACopyAndApplyInOrder)
{
    model->openURLs({writePdf("q.pdf", {"A", "B", "C"})});
    waitIdle();
    auto before = active().document();
    int revision = active().revision();
    model->rotatePage(2, 90);
    EXPECT_TRUE(model->isBusy());
    // The indexes refer to the order left by the operations before. C is turned and moved to the
    // front, giving C, A, B; page 7 does not exist, so that deletion fails; deleting page 1 then
    // removes A and leaves C, B.
    model->movePage(2, 0);
    model->deletePage(7);
    model->deletePage(1);
    // Compares the pointers: until the first result lands, the tab must hold the very same
    // document object.
    EXPECT_EQ(active().document(), before);
    EXPECT_EQ(active().revision(), revision);
    EXPECT_EQ(active().pageCount(), 3);
    waitIdle();
    EXPECT_EQ(before->page(2)->rotation(), 0) << "the tab's own document is never changed";
    ASSERT_EQ(active().pageCount(), 2);
    // Three of the four operations succeeded, and each of those is a step of its own.
    EXPECT_EQ(active().revision(), revision + 3);
    EXPECT_EQ(active().document()->page(0)->rotation(), 90);
    EXPECT_EQ(active().document()->page(0)->text().substr(0, 1), "C");
    EXPECT_EQ(active().document()->page(1)->text().substr(0, 1), "B");
    EXPECT_EQ(toast(), "Deleted page 2.");
    // Opens the bytes on show afresh to prove that they were renewed along with the document.
    auto shown = platform::PdfDocument::open(*active().shownBytes());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pageCount(), 2);
    EXPECT_EQ(shown->page(0)->rotation(), 90);
}

// While its change is underway a tab counts as changed, so closing asks;
// closed meanwhile, it drops the result and says nothing, and the other
// tab is left alone.
TEST_F(PagesTest, ATabClosedWhileItsPagesChangeDropsTheResult)
{
    model->openURLs({writePdf("keep.pdf", {"K"})});
    auto kept = model->activeTab();
    int keptRevision = kept->revision();
    model->openURLs({writePdf("close.pdf", {"A", "B"})});
    model->rotatePage(0, 90);
    model->deletePage(1);
    // No result has landed, so the tab is not dirty yet; the work under way is what makes it count
    // as unsaved.
    EXPECT_FALSE(active().isDirty());
    EXPECT_TRUE(active().hasUnsavedChanges());
    dialogs->answerQuestion(true);
    model->closeActiveTab();
    EXPECT_EQ(dialogs->requests().back().panel, "confirmDiscard");
    waitIdle();
    ASSERT_EQ(model->tabs().size(), 1u);
    EXPECT_EQ(model->activeTab(), kept);
    EXPECT_EQ(kept->revision(), keptRevision);
    EXPECT_FALSE(kept->hasUnsavedChanges());
    EXPECT_FALSE(model->jobs().toastMessage());
}

TEST_F(PagesTest, ExportWritesEveryPageAndRevealsThem)
{
    model->openURLs({writePdf("x.pdf", {"1", "2", "3"})});
    // The title becomes the file name: outer spaces go and the slash turns into a dash, as it
    // would otherwise start a folder. Pages are numbered from 001.
    active().setTitle(" Q3 / Summary ");
    auto out = dir / "export";
    dialogs->answerFile(out);
    model->exportPages(core::PDFExportFormat::png, 30);
    EXPECT_TRUE(model->isBusy());
    waitIdle();
    EXPECT_EQ(toast(), "Exported 3 png files.");
    EXPECT_TRUE(fs::exists(out / "Q3 - Summary-001.png"));
    EXPECT_TRUE(fs::exists(out / "Q3 - Summary-003.png"));
    // The three files are revealed in one call, not one by one.
    ASSERT_EQ(workspace->revealed.size(), 1u);
    EXPECT_EQ(workspace->revealed[0].size(), 3u);
    // Cancelling the panel must not start a job.
    dialogs->answerCancel();
    model->exportPages(core::PDFExportFormat::jpeg, 30);
    EXPECT_FALSE(model->isBusy());
}

TEST_F(PagesTest, InsertAndDuplicateRenumberPendingItems)
{
    model->openURLs({writePdf("i.pdf", {"A", "B", "C"})});
    model->addEditItem(ink(0, {0.5, 0.5}));
    model->addEditItem(ink(1, {0.5, 0.5}));
    model->addEditItem(ink(2, {0.5, 0.5}));
    model->addRedaction(region(2));
    // The blank page takes index 1, so the edits on 1 and 2 move to 2 and 3, and the redaction on
    // 2 moves to 3.
    model->insertBlankPage(true); // after page 0
    waitIdle();
    EXPECT_EQ(active().activePageIndex(), 1);
    EXPECT_EQ(editPages(active()), (std::vector<std::int64_t>{0, 2, 3}));
    EXPECT_EQ(redactionPages(active()), (std::vector<std::int64_t>{3}));
    EXPECT_EQ(toast(), "✓ Inserted blank page at #2 (12:34:56)");
    // Index 2 is now page B. Its duplicate goes in at 3, which moves the edit on C from 3 to 4;
    // the edit on B stays at 2 and is not copied, so there are still three.
    model->goToPage(2);
    model->duplicateActivePage();
    waitIdle();
    EXPECT_EQ(active().pageCount(), 5);
    EXPECT_EQ(active().activePageIndex(), 3);
    EXPECT_EQ(editPages(active()), (std::vector<std::int64_t>{0, 2, 4}));
    EXPECT_EQ(active().lastEditStatus().value_or(""), "✓ Duplicated page 3 → #4 (12:34:56)");
    // Snapshots follow the pages too.
    model->undoEdit();
    // Undo takes away the last edit added, the one on C. The other two were recorded on pages 0
    // and 1 and have to come back on 0 and 2.
    EXPECT_EQ(editPages(active()), (std::vector<std::int64_t>{0, 2}));
}

TEST_F(PagesTest, BlankPageMatchesTheTurnedActivePage)
{
    model->openURLs({writePdf("b.pdf", {"A"})});
    model->rotatePage(0, 90);
    // Asked for before the rotation has finished, so the size has to come from the turned page:
    // 792 × 612 and not 612 × 792.
    model->insertBlankPage(true);
    waitIdle();
    auto size = core::PDFRenderingUtilities::uprightPageSize(*active().document()->page(1));
    EXPECT_NEAR(size.width, 792, 0.5);
    EXPECT_NEAR(size.height, 612, 0.5);
}

TEST_F(PagesTest, MetadataRoundTripAndStamps)
{
    model->openURLs({writePdf("meta.pdf", {"A", "B"}, "/Title (Old) /Author (Ann)")});
    EXPECT_EQ(model->tools().metadataDraft().title, "Old");
    // Opening the file filled the draft. This is a copy, which has to be set again before saving
    // can see the new values.
    auto draft = model->tools().metadataDraft();
    draft.title = "New title";
    draft.keywords = "a, b,, c";
    model->tools().setMetadataDraft(draft);
    model->saveMetadataToActiveTab();
    waitIdle();
    EXPECT_TRUE(active().isDirty());
    EXPECT_EQ(toast(), "✓ PDF metadata updated (12:34:56)");
    auto out = dir / "meta-out.pdf";
    dialogs->answerFile(out);
    model->saveActiveDocumentAs();
    waitIdle();
    EXPECT_NE(pdfinfo(out).find("New title"), std::string::npos);

    // A blank watermark does not count as one, and with page numbers off nothing is left to stamp.
    // The message comes at once and no job starts.
    model->tools().setWatermarkText("  ");
    model->tools().setStampAddPageNumbers(false);
    model->applyWatermarkAndPageStamps();
    EXPECT_EQ(toast(), "Enter a watermark, header/footer, or enable page numbers first.");
    EXPECT_FALSE(model->isBusy());
    // Unlike a commit, stamping must leave the pending edits and their undo history in place; this
    // item checks both.
    model->addEditItem(ink(0, {0.5, 0.5}));
    model->tools().setStampFooterText("FOOTER-MARK");
    model->applyWatermarkAndPageStamps();
    waitIdle();
    EXPECT_EQ(toast(), "✓ Applied page stamps to 2 page(s) (12:34:56)");
    EXPECT_EQ(active().pendingEdits().size(), 1u);
    EXPECT_TRUE(active().canUndoEdit());
    dialogs->answerFile(dir / "stamped.pdf");
    model->saveActiveDocumentAs();
    waitIdle();
    // Looks at the second page of the saved file, because the footer has to be on more than the
    // active page.
    EXPECT_NE(pdftotext(dir / "stamped.pdf", 2).find("FOOTER-MARK"), std::string::npos);
}

} // namespace
} // namespace tanu::studio::test
