/*
 * Checks the state a tab keeps beside its document, how that state follows page changes, and how
 * typed file and folder names are resolved. The tab tests open small PDFs built in memory and
 * record a snapshot before each new edit list is set, because undo returns to the list that was
 * recorded. The dialog tests work on real files and folders in a temporary directory. The language
 * is a setting the tests share, so those that switch to Turkish switch back to English, which the
 * message checks expect.
 */
#include "StudioTestSupport.h"

#include "app/Models/PDFInspectorTab.h"
#include "app/Models/PDFReadingTheme.h"
#include "app/Models/StudioWorkerPool.h"
#include "kit/Localization/TanuLanguage.h"

#include <QThreadPool>

namespace tanu::studio::test {
namespace {

using core::PDFEditItem;
using core::PDFEditItemKind;

std::shared_ptr<platform::PdfDocument> documentWith(int pages)
{
    TestDocument doc;
    for (int i = 0; i < pages; ++i)
        doc.pages.push_back(textPage(612, 792, "Page " + std::to_string(i + 1)));
    std::string bytes = makePdf(doc);
    return platform::PdfDocument::open(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Every call gives a new random id, so two items with the same page and geometry still count as
// different edits.
PDFEditItem item(std::int64_t page, double x = 0.1, double y = 0.1)
{
    return PDFEditItem(platform::Uuid::random(), page, PDFEditItemKind::rectangle, {x, y, 0.2, 0.1}, "", "Helvetica",
                       14, false, false, core::PDFEditColor::black, std::nullopt, 2, 1, {}, std::nullopt, std::nullopt,
                       std::nullopt, true);
}

PDFTabDocument makeTab(int pages, bool dirty = false)
{
    return PDFTabDocument(platform::Uuid::random(), "T", std::nullopt, documentWith(pages), 100, dirty);
}

TEST(PDFTabDocumentTest, NewTabStartsEmptyAtPageZero)
{
    auto tab = makeTab(2);
    EXPECT_EQ(tab.activePageIndex(), 0);
    EXPECT_EQ(tab.zoomFactor(), 1.0);
    // Revisions count from 1, which is why one replacement or bump is expected to give 2 in the
    // tests below.
    EXPECT_EQ(tab.revision(), 1);
    EXPECT_TRUE(tab.pendingEdits().empty());
    EXPECT_FALSE(tab.selectedEditID());
    EXPECT_FALSE(tab.canUndoEdit());
    EXPECT_FALSE(tab.canRedoEdit());
    EXPECT_FALSE(tab.hasUnsavedChanges());
    EXPECT_EQ(tab.pageCount(), 2);
}

TEST(PDFTabDocumentTest, UndoHistoryKeepsFiftySnapshotsAndRedoIsClearedByRecording)
{
    auto tab = makeTab(1);
    PDFTabDocument::EditList list;
    // The snapshots taken here hold 0, 1, ... 50 items, one more snapshot than the history keeps.
    // The list itself ends with 51 items.
    for (int i = 0; i < 51; ++i) {
        tab.recordEditSnapshot();
        list.push_back(item(0));
        tab.setPendingEdits(list);
    }
    EXPECT_EQ(tab.editUndoStack().size(), 50u);
    int undone = 0;
    // Undo returns false once its stack is empty, which ends the loop. Fifty steps lead from 51
    // items down to 1, and each step puts the list it leaves on the redo stack.
    while (tab.undoPendingEdit())
        ++undone;
    EXPECT_EQ(undone, 50);
    // The oldest snapshot (the empty list) was dropped: one item is left.
    EXPECT_EQ(tab.pendingEdits().size(), 1u);
    EXPECT_EQ(tab.editRedoStack().size(), 50u);
    EXPECT_TRUE(tab.redoPendingEdit());
    EXPECT_EQ(tab.pendingEdits().size(), 2u);
    // A new recording starts another line of edits, so the 49 redo steps still left must go.
    tab.recordEditSnapshot();
    EXPECT_FALSE(tab.canRedoEdit());
}

TEST(PDFTabDocumentTest, UndoKeepsOrClearsTheSelectionAndEmptyStacksChangeNothing)
{
    auto tab = makeTab(1);
    EXPECT_FALSE(tab.undoPendingEdit());
    EXPECT_FALSE(tab.redoPendingEdit());
    auto a = item(0), b = item(0);
    tab.recordEditSnapshot();
    tab.setPendingEdits({a});
    tab.recordEditSnapshot();
    tab.setPendingEdits({a, b});
    tab.setSelectedEditID(a.id());
    // Goes from {a, b} back to {a}. The selected item is in both lists, so the selection stays.
    EXPECT_TRUE(tab.undoPendingEdit());
    EXPECT_EQ(tab.selectedEditID(), a.id());
    // Item b is not in the current list {a}; the redo brings it back and the undo after it takes
    // it away again, so the selection must end up empty.
    tab.setSelectedEditID(b.id());
    EXPECT_TRUE(tab.redoPendingEdit());
    EXPECT_TRUE(tab.undoPendingEdit());
    EXPECT_FALSE(tab.selectedEditID());
    // Clearing the history drops the steps but not the edits: the list {a} stays pending.
    tab.clearEditHistory();
    EXPECT_FALSE(tab.canUndoEdit());
    EXPECT_FALSE(tab.canRedoEdit());
    EXPECT_EQ(tab.pendingEdits().size(), 1u);
}

TEST(PDFTabDocumentTest, SnapshotsShareImageBytesInsteadOfCopyingThem)
{
    auto tab = makeTab(1);
    auto image = item(0);
    // One MiB of image data: fifty snapshots with copies of their own would hold 50 MiB.
    image.imageData = platform::SharedBytes(platform::Bytes(1 << 20, 7));
    tab.setPendingEdits({image});
    for (int i = 0; i < 50; ++i)
        tab.recordEditSnapshot();
    for (const auto& snapshot : tab.editUndoStack())
        EXPECT_TRUE(snapshot.front().imageData->sharesBufferWith(*image.imageData));
}

TEST(PDFTabDocumentTest, ReplacingAndBumpingClampThePageAndCountRevisions)
{
    struct Case {
        int active;
        int newPages;
        int expected;
    };
    // The old tab has ten pages. Index 7 is limited to 2, the last of three pages; index 1 still
    // fits; and with no pages left the index must be 0, not -1.
    for (Case c : {Case{7, 3, 2}, Case{1, 10, 1}, Case{4, 0, 0}}) {
        auto tab = makeTab(10);
        tab.setActivePageIndex(c.active);
        auto doc = c.newPages ? documentWith(c.newPages) : platform::PdfDocument::createEmpty();
        tab.replaceDocument(std::shared_ptr<platform::PdfDocument>(std::move(doc)), 5, false);
        EXPECT_EQ(tab.activePageIndex(), c.expected) << c.active << " " << c.newPages;
        EXPECT_EQ(tab.revision(), 2);
        EXPECT_FALSE(tab.isDirty());
    }
    auto dirty = makeTab(2, true);
    // Passing false does not mark the tab clean: changes that were unsaved before the bump stay
    // unsaved.
    dirty.bumpRevision(false);
    EXPECT_TRUE(dirty.isDirty());
    EXPECT_EQ(dirty.revision(), 2);
    auto clean = makeTab(2);
    clean.bumpRevision(true);
    EXPECT_TRUE(clean.isDirty());
    // The document replaced, and the last one when the tab goes, are let go of.
    std::weak_ptr<platform::PdfDocument> first, last;
    {
        // The inner scope destroys the tab before the final checks. Only weak pointers are kept
        // outside it, since a shared one would itself keep the document alive.
        auto tab = makeTab(2);
        first = tab.document();
        tab.replaceDocument(documentWith(1), 5, false);
        last = tab.document();
        EXPECT_FALSE(last.expired());
    }
    // Work queued on the pool must finish first: a document still held by a running task would not
    // have expired yet.
    studioWorkerPool().waitForDone();
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(last.expired());
}

TEST(PDFTabDocumentTest, QueuedRedactionsCountAsUnsaved)
{
    // Neither tab here is made dirty, so the pending lists alone must make it count as unsaved.
    auto tab = makeTab(1);
    tab.setPendingRedactions({core::RedactionRegion(platform::Uuid::random(), 0, {0.1, 0.1, 0.2, 0.2})});
    EXPECT_TRUE(tab.hasUnsavedChanges());
    auto edited = makeTab(1);
    edited.setPendingEdits({item(0)});
    EXPECT_TRUE(edited.hasUnsavedChanges());
}

TEST(PDFTabDocumentTest, RemappingMovesEditsRedactionsAndSnapshots)
{
    auto tab = makeTab(4);
    auto e0 = item(0), e1 = item(1), e3 = item(3);
    tab.setPendingEdits({e0, e1});
    tab.recordEditSnapshot();
    tab.setPendingEdits({e0, e1, e3});
    tab.setPendingRedactions({core::RedactionRegion(platform::Uuid::random(), 1, {0.1, 0.1, 0.2, 0.2}),
                              core::RedactionRegion(platform::Uuid::random(), 2, {0.1, 0.1, 0.2, 0.2})});
    // Page 1 goes, so 2 becomes 1 and 3 becomes 2. Of the edits, e0 stays on page 0, e1 is dropped
    // and e3 moves to page 2; of the redactions only the second is left, now on page 1.
    tab.remapPendingPages(PendingPageMap::deletion(1));
    ASSERT_EQ(tab.pendingEdits().size(), 2u);
    EXPECT_EQ(tab.pendingEdits()[0].pageIndex, 0);
    EXPECT_EQ(tab.pendingEdits()[1].pageIndex, 2);
    ASSERT_EQ(tab.pendingRedactions().size(), 1u);
    EXPECT_EQ(tab.pendingRedactions()[0].pageIndex, 1);
    // The snapshot lost its item of the deleted page too: undo cannot bring
    // back an edit of a page that no longer exists.
    ASSERT_TRUE(tab.undoPendingEdit());
    ASSERT_EQ(tab.pendingEdits().size(), 1u);
    EXPECT_EQ(tab.pendingEdits()[0].id(), e0.id());
}

TEST(PendingPageMapTest, MovesAndQuarterTurns)
{
    // Pages A B C D become B C A D: the target is the index the page has after the move, and the
    // pages it passes shift down by one.
    auto move = PendingPageMap::move(0, 2);
    EXPECT_EQ(*move.newIndex(0), 2);
    EXPECT_EQ(*move.newIndex(1), 0);
    EXPECT_EQ(*move.newIndex(2), 1);
    EXPECT_EQ(*move.newIndex(3), 3);
    // In the other direction A B C D becomes A D B C, and the pages passed shift up by one.
    auto back = PendingPageMap::move(3, 1);
    EXPECT_EQ(*back.newIndex(3), 1);
    EXPECT_EQ(*back.newIndex(1), 2);
    EXPECT_EQ(*back.newIndex(2), 3);
    EXPECT_EQ(*back.newIndex(0), 0);
    // A clockwise turn takes the top-left corner to the top right.
    auto p = PendingPageMap::turned(core::PDFNormalizedPoint(0, 1), 1);
    EXPECT_DOUBLE_EQ(p.x, 1);
    EXPECT_DOUBLE_EQ(p.y, 1);
    // With y pointing up, the new x is the old y and the new y is 1 minus the old x. The rectangle
    // spans x 0.1 to 0.4 and y 0.7 to 0.9, so it comes to span x 0.7 to 0.9 and y 0.6 to 0.9, with
    // width and height exchanged.
    platform::Rect r = PendingPageMap::turned(platform::Rect{0.1, 0.7, 0.3, 0.2}, 1);
    EXPECT_NEAR(r.x, 0.7, 1e-12);
    EXPECT_NEAR(r.y, 0.6, 1e-12);
    EXPECT_NEAR(r.width, 0.2, 1e-12);
    EXPECT_NEAR(r.height, 0.3, 1e-12);
    // Four quarter turns lead back to the start; the tolerance allows for rounding on the way.
    platform::Rect full = PendingPageMap::turned(platform::Rect{0.1, 0.7, 0.3, 0.2}, 4);
    EXPECT_NEAR(full.x, 0.1, 1e-12);
    EXPECT_NEAR(full.y, 0.7, 1e-12);
}

TEST(StudioVocabularyTest, RawValuesAreExactAndTitlesFollowTheLanguage)
{
    EXPECT_FALSE(PDFReadingThemes::fromRawValue("Sepia"));
    EXPECT_EQ(PDFReadingThemes::fromRawValue("sepia"), PDFReadingTheme::sepia);
    EXPECT_EQ(PDFInspectorTabs::fromRawValue("compressOCR"), PDFInspectorTab::compressOCR);
    kit::TanuLanguage::setCurrent(kit::TanuLanguage::tr);
    EXPECT_EQ(PDFReadingThemes::displayName(PDFReadingTheme::darkInvert), "Koyu");
    EXPECT_EQ(PDFInspectorTabs::title(PDFInspectorTab::organize), "Sayfalar");
    kit::TanuLanguage::setCurrent(kit::TanuLanguage::en);
    EXPECT_EQ(PDFInspectorTabs::title(PDFInspectorTab::organize), "Pages");
    EXPECT_EQ(PDFInspectorTabs::iconName(PDFInspectorTab::aiAssistant), "sparkles");
}

TEST(StudioVocabularyTest, MessagesWithTheSameTextAreNotEqual)
{
    AIChatMessage a{platform::Uuid::random(), AIChatMessage::Role::user, "hi", {}, false};
    AIChatMessage b = a;
    // The id is the only difference between the two, so equality has to take it into account.
    b.id = platform::Uuid::random();
    EXPECT_FALSE(a == b);
}

TEST(PDFFileDialogsTest, ATypedSaveNameIsTheFileOfThatNameInTheFolderShown)
{
    auto dir = makeTempDir("save-names");
    fs::create_directories(dir / "sub");
    writeFileBytes(dir / "there.pdf", {'x'});
    using Kind = PDFFileDialogs::SaveName::Kind;
    struct Row {
        std::string typed;
        Kind kind;
        fs::path path; // relative to dir
    };
    // The suffix is added only to a name without an extension, and the check for an existing file
    // comes after that: "there" finds there.pdf. A name that is already a folder stays a folder,
    // so "sub" does not become sub.pdf. A path may lead through folders that exist, but
    // "missing/name" is refused.
    const std::vector<Row> rows = {
        {"report", Kind::newFile, "report.pdf"},
        {"  report.pdf \n", Kind::newFile, "report.pdf"},
        {"Report.PDF", Kind::newFile, "Report.PDF"},
        {"notes.txt", Kind::newFile, "notes.txt"}, // an extension of its own stays
        {"there", Kind::existingFile, "there.pdf"},
        {"sub/inner", Kind::newFile, "sub/inner.pdf"},
        {"sub/../there.pdf", Kind::existingFile, "there.pdf"},
        {"sub", Kind::folder, "sub"},
        {"sub/", Kind::folder, "sub"},
        {"..", Kind::folder, ".."},
        {(dir / "abs").string(), Kind::newFile, "abs.pdf"},
        {"", Kind::invalid, ""},
        {"missing/name", Kind::invalid, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        auto name = PDFFileDialogs::resolveSaveName(dir, row.typed, ".pdf");
        EXPECT_EQ(name.kind, row.kind) << name.message;
        auto expected = (dir / row.path).lexically_normal();
        if (!expected.has_filename())
            expected = expected.parent_path(); // "/a/b/" names the folder /a/b
        if (row.kind != Kind::invalid)
            EXPECT_EQ(name.path, expected);
        else
            EXPECT_FALSE(name.message.empty());
    }
    EXPECT_EQ(PDFFileDialogs::resolveSaveName(dir, "   ", ".pdf").message, "Enter a file name.");
    EXPECT_EQ(PDFFileDialogs::resolveSaveName(dir, "missing/name", ".pdf").message,
              "The folder “" + (dir / "missing").string() + "” does not exist.");
    EXPECT_EQ(PDFFileDialogs::replaceTitle(dir / "there.pdf"),
              "“there.pdf” already exists. Do you want to replace it?");
}

TEST(PDFFileDialogsTest, NewFolderIsMadeInTheFolderShownOrSaysWhyNot)
{
    auto dir = makeTempDir("new-folders");
    fs::create_directories(dir / "taken");
    writeFileBytes(dir / "file", {'x'});
    struct Row {
        std::string typed;
        std::string message; // empty: made as dir / trimmed name
    };
    // The rows run in order in one directory, and the last relies on the folder made by the first.
    // Surrounding white space is trimmed before the name is judged, so a name of spaces counts as
    // empty.
    const std::vector<Row> rows = {
        {"Drafts", ""},
        {"  Yeni Klasör \n", ""},
        {"", "Enter a folder name."},
        {"   ", "Enter a folder name."},
        {"a/b", "A folder name cannot contain “/”."},
        {"taken", "“taken” already exists."},
        {"file", "“file” already exists."},
        {"..", "“..” already exists."},
        {"Drafts", "“Drafts” already exists."}, // made by the first row
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        auto made = PDFFileDialogs::makeFolder(dir, row.typed);
        EXPECT_EQ(made.message, row.message);
        if (row.message.empty()) {
            EXPECT_TRUE(made.made());
            EXPECT_TRUE(fs::is_directory(made.path));
            EXPECT_EQ(made.path.parent_path(), dir);
        } else {
            EXPECT_FALSE(made.made());
        }
    }
    EXPECT_TRUE(fs::is_directory(dir / "Yeni Klasör"));
    EXPECT_TRUE(fs::is_regular_file(dir / "file")) << "an existing name is left as it was";

    // The folder shown is gone: the system's refusal is said, nothing is made.
    auto made = PDFFileDialogs::makeFolder(dir / "gone", "Inner");
    EXPECT_FALSE(made.made());
    // Only the start of the message is compared, because the reason after it comes from the system
    // and can differ.
    EXPECT_EQ(made.message.rfind("The folder “Inner” could not be created: ", 0), 0u) << made.message;
    // A missing parent must not be created along the way.
    EXPECT_FALSE(fs::exists(dir / "gone"));

    kit::TanuLanguage::setCurrent(kit::TanuLanguage::tr);
    EXPECT_EQ(PDFFileDialogs::makeFolder(dir, " ").message, "Bir klasör adı girin.");
    EXPECT_EQ(PDFFileDialogs::makeFolder(dir, "taken").message, "“taken” zaten var.");
    // The checks above are EXPECTs, which let the test run on after a failure, so this reset is
    // reached even then.
    kit::TanuLanguage::setCurrent(kit::TanuLanguage::en);
}

} // namespace
} // namespace tanu::studio::test
