/*
 * Follows document tabs through their whole life: opening, reading the page tree, unlocking,
 * merging, saving, zooming and closing. The tests write real PDF files into a temporary folder,
 * queue the answers for the file panels and questions before the call that asks for them, and then
 * read the active tab, the toast and the files on disk. Much of the work runs as jobs, so several
 * tests look twice: right after the call, when the tab must still be as it was, and after
 * waitIdle(), when the result has landed. External tools (pdftotext, qpdf) judge the saved files
 * independently of the model.
 */
#include "StudioTestSupport.h"
#include "support/HeldWork.h"

#include "platform/graphics/Bitmap.h"
#include "platform/image/ImageEncoder.h"

#include <QElapsedTimer>

#include <regex>

namespace tanu::studio::test {
namespace {

using TabsTest = StudioTest;

// Makes a rectangle edit for the given page, with the same place and look each time. The
// identifier is random, so two boxes on one page can still be told apart by id, as the save test
// does with its late edit.
core::PDFEditItem box(std::int64_t page)
{
    return core::PDFEditItem(platform::Uuid::random(), page, core::PDFEditItemKind::rectangle, {0.1, 0.1, 0.3, 0.2}, "",
                             "Helvetica", 14, false, false, core::PDFEditColor::black, core::PDFEditColor::black, 2, 1,
                             {}, std::nullopt, std::nullopt, std::nullopt, true);
}

TEST_F(TabsTest, OpensPdfsOfAnyCaseAndSkipsOtherFiles)
{
    auto a = writePdf("a.pdf", {"Alpha"});
    auto b = writePdf("b.PDF", {"Beta", "Two"});
    auto c = dir / "c.txt";
    writeFileBytes(c, {'h', 'i'});
    // The tabs open in the order given and the last one becomes active, hence "b". The text file
    // is passed over silently, without a toast.
    model->openURLs({a, b, c});
    ASSERT_EQ(model->tabs().size(), 2u);
    EXPECT_EQ(active().title(), "b");
    EXPECT_EQ(active().pageCount(), 2);
    EXPECT_FALSE(active().isDirty());
    EXPECT_EQ(active().byteCount(), static_cast<std::int64_t>(fs::file_size(b)));
    EXPECT_FALSE(model->jobs().toastMessage());
}

TEST_F(TabsTest, OneFileOpensOnceEvenThroughALink)
{
    auto a = writePdf("a.pdf", {"Alpha"});
    fs::create_symlink(a, dir / "link.pdf");
    model->openURLs({a});
    // Another file is opened in between so that "a" is no longer active. Opening it again by
    // either path must then select its existing tab and not merely add none.
    model->openURLs({writePdf("other.pdf", {"Other"})});
    model->openURLs({dir / "link.pdf", dir / "." / "a.pdf"});
    EXPECT_EQ(model->tabs().size(), 2u);
    EXPECT_EQ(active().title(), "a");
}

TEST_F(TabsTest, AFileWhosePagesAreCutOffOpensNoTab)
{
    // The catalog and the page tree of three pages, and then the file ends:
    // every page object is cut off.
    auto truncated = dir / "truncated.pdf";
    writeFileBytes(truncated, toBytes("%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                                      "2 0 obj\n<< /Type /Pages /Kids [3 0 R 5 0 R 7 0 R] /Count 3 >>\nendobj\n"));
    model->openURLs({truncated});
    waitIdle();
    EXPECT_TRUE(model->tabs().empty());
    EXPECT_EQ(toast(), "Could not open PDF document: truncated.pdf");
    EXPECT_TRUE(model->jobs().toastIsError());
}

TEST_F(TabsTest, DamagedAndLockedFiles)
{
    auto damaged = dir / "damaged.pdf";
    // This has the start of a PDF header and nothing else, so there is no document to find behind
    // it.
    writeFileBytes(damaged, {'%', 'P', 'D', 'F', '-', 'x'});
    model->openURLs({damaged});
    EXPECT_TRUE(model->tabs().empty());
    EXPECT_EQ(toast(), "Could not open PDF document: damaged.pdf");
    model->openURLs({dir / "missing.pdf"});
    EXPECT_TRUE(model->jobs().toastIsError());
    auto locked = encrypted(writePdf("plain.pdf", {"Secret"}), "locked.pdf");
    model->openURLs({locked});
    ASSERT_EQ(model->tabs().size(), 1u);
    EXPECT_TRUE(active().isLocked());
    model->unlockActiveDocument("wrong");
    waitIdle();
    EXPECT_EQ(toast(), "Incorrect password.");
    EXPECT_TRUE(active().isLocked());
    // Kept to show that unlocking raises the revision by exactly one, and later that a dropped
    // unlock does not raise it again.
    int revision = active().revision();
    // The file is unlocked on a worker: the tab stays locked until it lands.
    model->unlockActiveDocument("user");
    EXPECT_TRUE(model->isBusy());
    EXPECT_TRUE(active().isLocked());
    waitIdle();
    EXPECT_EQ(toast(), "Document unlocked.");
    EXPECT_FALSE(active().isLocked());
    EXPECT_FALSE(active().isDirty());
    EXPECT_EQ(active().revision(), revision + 1);
    // A tab closed while it is unlocked drops the result and its toast.
    model->openURLs({encrypted(writePdf("other.pdf", {"Other"}), "other-locked.pdf")});
    ASSERT_EQ(model->tabs().size(), 2u);
    model->unlockActiveDocument("user");
    model->closeActiveTab();
    // This toast is a marker: had the dropped unlock still reported its success, its message would
    // have replaced "closed".
    model->jobs().showToast("closed", false);
    waitIdle();
    ASSERT_EQ(model->tabs().size(), 1u);
    EXPECT_EQ(toast(), "closed");
    // The first tab is active again. Its unchanged revision shows that the late result was not
    // applied to the wrong tab.
    EXPECT_EQ(active().revision(), revision + 1);
}

TEST_F(TabsTest, AFileIsShownWhileItsPageTreeIsReadAndPageWorkAndSearchesWaitForIt)
{
    // Holds back the reading of page trees until run() is called, so the state in between can be
    // checked without racing a worker.
    HeldWork reading;
    VORUdovarViewModel::Services services;
    services.dialogs = dialogs;
    services.workspace = workspace;
    services.assistant = assistant;
    services.preferences = preferences;
    services.startReading = reading.start();
    // Replaces the fixture's model, because the held reading has to be handed over with the
    // services when a model is made.
    model = std::make_unique<VORUdovarViewModel>(std::move(services));
    auto bytesOf = [](const fs::path& file) {
        auto bytes = readFileBytes(file);
        return platform::Bytes(bytes.begin(), bytes.end());
    };
    // Two writings of one document differ only in the file identifier made
    // from the clock (/ID), once a second has passed between them.
    auto withoutID = [](const platform::Bytes& bytes) {
        std::string text(bytes.begin(), bytes.end());
        return std::regex_replace(text, std::regex("/ID *\\[ *<[0-9a-fA-F]*> *<[0-9a-fA-F]*> *\\]"), "/ID []");
    };

    auto file = writePdf("report.pdf", {"One", "Two", "Three", "Four"}, "/Title (Report)");
    model->openURLs({file});
    ASSERT_EQ(model->tabs().size(), 1u);
    // With the tree still unread, the tab already has its page count, its title and bytes to show.
    EXPECT_TRUE(model->isReadingDocuments());
    EXPECT_EQ(active().document()->structureState(), platform::PdfDocument::StructureState::reading);
    EXPECT_EQ(active().pageCount(), 4);
    ASSERT_TRUE(active().shownBytes());
    EXPECT_EQ(*active().shownBytes(), bytesOf(file)) << "the file itself is shown";
    EXPECT_EQ(model->tools().metadataDraft().title, "Report");
    // Page work issued as the tree is read waits for it and applies.
    reading.run();
    // Both calls use the page numbers of their moment. Rotating 2 turns "Three"; deleting 0 then
    // removes "One" and moves the rest down, so "Two" is page 0 and the turned page is 1.
    model->rotatePage(2, 90);
    model->deletePage(0);
    waitIdle();
    EXPECT_FALSE(model->isReadingDocuments());
    ASSERT_EQ(active().pageCount(), 3);
    EXPECT_EQ(active().document()->page(1)->rotation(), 90);
    EXPECT_EQ(active().document()->page(0)->text().substr(0, 3), "Two");
    // After the page work the tab no longer shows the file but the document as it now stands.
    EXPECT_EQ(withoutID(*active().shownBytes()), withoutID(active().document()->bytes()));

    // A tree that says five pages for its four: five are shown until it is
    // read, then the four it holds, from the mended bytes.
    std::string over = makePdf([] {
        TestDocument doc;
        for (const char* text : {"A", "B", "C", "D"})
            doc.pages.push_back(textPage(612, 792, text));
        return doc;
    }());
    auto mended = dir / "mended.pdf";
    // The replacement has the same length, so the byte offsets in the file's cross-reference table
    // stay right and only the page count is false.
    writeFileBytes(mended, toBytes(replaceAll(over, "/Count 4", "/Count 5")));
    model->openURLs({mended});
    EXPECT_EQ(active().pageCount(), 5);
    // Selects the fifth page, which only the false count promises. Once the tree is read the index
    // must drop to 3, the last real page.
    active().setActivePageIndex(4);
    auto shown = active().shownBytes();
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, bytesOf(mended));
    // Compares the pointers, not the contents: a second call hands out the same buffer instead of
    // building another.
    EXPECT_EQ(active().shownBytes(), shown) << "made once";
    reading.run();
    waitIdle();
    EXPECT_EQ(active().pageCount(), 4);
    EXPECT_EQ(active().activePageIndex(), 3);
    ASSERT_TRUE(active().shownBytes());
    // Mending the tree has to give a new buffer. The one handed out before still holds the bytes
    // of the file.
    EXPECT_NE(active().shownBytes(), shown);
    EXPECT_EQ(withoutID(*active().shownBytes()), withoutID(active().document()->bytes()));
    EXPECT_FALSE(model->jobs().toastIsError()) << toast();

    // The window never writes a document's bytes itself: those of a mended
    // tree are made on a worker, from a copy of the document, and are there
    // once it is done.
    auto told = dir / "told.pdf";
    writeFileBytes(told, toBytes(replaceAll(over, "/Count 4", "/Count 5")));
    model->openURLs({told});
    ASSERT_TRUE(active().shownBytesAtHand());
    EXPECT_EQ(*active().shownBytesAtHand(), bytesOf(told)) << "the file itself while its tree is read";
    reading.run();
    waitIdle();
    // Looked at before any more events are pumped. Unlike shownBytes(), this call only hands out
    // bytes that already exist, so it is empty until the worker has delivered.
    EXPECT_FALSE(active().shownBytesAtHand()) << "made on this thread";
    std::shared_ptr<const platform::Bytes> made;
    QElapsedTimer waited;
    waited.start();
    // waitIdle() does not cover this work, so the loop pumps events until the bytes arrive. The
    // limit of 60 seconds turns a missing result into a failure.
    while (!(made = active().shownBytesAtHand()) && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(made);
    EXPECT_EQ(withoutID(*made), withoutID(active().document()->bytes()));
    EXPECT_EQ(active().shownBytes(), made) << "made once";

    // A search asked for as the tree is read waits for it, then searches its pages.
    model->openURLs({writePdf("search.pdf", {"Alpha", "Beta", "Gamma"})});
    model->search().setSearchQuery("gamma");
    model->performSearch();
    // The search counts as running while it is only waiting for the tree.
    EXPECT_TRUE(model->search().isSearching());
    reading.run();
    waitIdle();
    ASSERT_EQ(model->search().searchMatchCount(), 1);
    // Page indexes start at 0, so "Gamma" on the third page is 2.
    EXPECT_EQ(model->search().searchMatches()[0].pageIndex, 2);
}

TEST_F(TabsTest, MergeIntoTheActiveTabOrANewOne)
{
    auto a = writePdf("a.pdf", {"A1", "A2"});
    auto b = writePdf("b.pdf", {"B1"});
    dialogs->answerFiles({b});
    model->mergeAdditionalPDFs();
    // No tab is open and none appears yet: the merge is a job, and its result arrives in a new,
    // unsaved tab.
    EXPECT_TRUE(model->tabs().empty());
    waitIdle();
    ASSERT_EQ(model->tabs().size(), 1u);
    EXPECT_EQ(active().title(), "Merged PDF");
    EXPECT_TRUE(active().isDirty());
    EXPECT_FALSE(model->jobs().toastMessage());
    model->openURLs({a});
    // The same file given twice is merged twice, unlike opening, where it would share one tab: 2 +
    // 1 + 1 makes 4 pages.
    dialogs->answerFiles({b, b});
    model->mergeAdditionalPDFs();
    EXPECT_EQ(dialogs->requests().back().detail, "Merge");
    EXPECT_EQ(active().pageCount(), 2) << "the tab shows its pages until the merge lands";
    // The tab counts as having unsaved changes from the moment the merge is asked for, before its
    // pages change.
    EXPECT_TRUE(active().hasUnsavedChanges());
    waitIdle();
    EXPECT_EQ(active().pageCount(), 4);
    EXPECT_EQ(active().title(), "a");
    EXPECT_TRUE(active().isDirty());
    EXPECT_EQ(toast(), "Merged into 4 pages.");
    auto bad = dir / "bad.pdf";
    writeFileBytes(bad, {'x'});
    // One unreadable file fails the whole merge. The good file before it is not added either, so
    // the count stays at 4.
    dialogs->answerFiles({b, bad});
    model->mergeAdditionalPDFs();
    waitIdle();
    EXPECT_EQ(toast(), "Could not open PDF document: bad.pdf");
    EXPECT_EQ(active().pageCount(), 4);
}

TEST_F(TabsTest, MergingIntoALockedTabIsRefused)
{
    auto locked = encrypted(writePdf("plain.pdf", {"Secret"}), "locked.pdf");
    model->openURLs({locked});
    // Kept to compare by identity: a refused merge must leave the very same document in place, not
    // an equal copy.
    auto before = active().document();
    dialogs->answerFiles({writePdf("b.pdf", {"B1"})});
    model->mergeAdditionalPDFs();
    waitIdle();
    EXPECT_EQ(toast(), "This PDF is password-protected. Unlock it before editing.");
    EXPECT_EQ(active().document(), before);
    EXPECT_TRUE(active().isLocked());
    EXPECT_FALSE(active().isDirty());
}

TEST_F(TabsTest, CreatesAPdfFromImages)
{
    platform::Bitmap bitmap(40, 30);
    auto png = dir / "red.png";
    auto bytes = platform::ImageEncoder::encodePng(bitmap.surface());
    writeFileBytes(png, bytes);
    // One image chosen twice gives two pages; duplicates are kept here as well.
    dialogs->answerFiles({png, png});
    model->createPDFFromImages();
    EXPECT_TRUE(model->isBusy()) << "the pages are made on a worker";
    waitIdle();
    ASSERT_EQ(model->tabs().size(), 1u);
    EXPECT_EQ(active().title(), "Images PDF");
    EXPECT_EQ(active().pageCount(), 2);
    EXPECT_EQ(toast(), "Created 2-page PDF from images.");
    auto notImage = dir / "no.png";
    // The name says PNG but the content does not. The failure names the file and adds no tab.
    writeFileBytes(notImage, {'n', 'o'});
    dialogs->answerFiles({notImage});
    model->createPDFFromImages();
    waitIdle();
    EXPECT_EQ(toast(), "Invalid image input: no.png");
    EXPECT_EQ(model->tabs().size(), 1u);
}

TEST_F(TabsTest, ClosingChoosesTheNeighbourAndClearsTheSearch)
{
    model->openURLs({writePdf("a.pdf", {"A"}), writePdf("b.pdf", {"B"}), writePdf("c.pdf", {"C"})});
    auto ids = std::vector<platform::Uuid>{model->tabs()[0]->id(), model->tabs()[1]->id(), model->tabs()[2]->id()};
    // Starting in the middle shows both directions: closing "b" moves on to "c" on its right, and
    // closing "c", now the last, falls back to "a".
    model->selectTab(ids[1]);
    model->search().setSearchQuery("B");
    model->closeActiveTab();
    EXPECT_EQ(active().title(), "c");
    EXPECT_EQ(model->search().searchQuery(), "");
    model->closeActiveTab();
    EXPECT_EQ(active().title(), "a");
    model->closeActiveTab();
    EXPECT_EQ(model->activeTab(), nullptr);
    EXPECT_FALSE(model->activeTabID());
}

TEST_F(TabsTest, ClosingWithUnsavedWorkAsksFirst)
{
    model->openURLs({writePdf("a.pdf", {"A"})});
    model->addEditItem(box(0));
    // Answering no must keep the tab open and its work intact.
    dialogs->answerQuestion(false);
    model->closeActiveTab();
    EXPECT_EQ(dialogs->requests().back().panel, "confirmDiscard");
    ASSERT_EQ(model->tabs().size(), 1u);
    // Clears the edit first, so that the next question can only come from the queued redaction.
    model->clearPendingEdits();
    model->addRedaction(core::RedactionRegion(platform::Uuid::random(), 0, {0.1, 0.1, 0.2, 0.2}));
    dialogs->answerQuestion(false);
    model->closeActiveTab();
    ASSERT_EQ(model->tabs().size(), 1u);
    dialogs->answerQuestion(true);
    model->closeActiveTab();
    EXPECT_TRUE(model->tabs().empty());
    // A clean tab closes without a question.
    model->openURLs({writePdf("b.pdf", {"B"})});
    auto asked = dialogs->requests().size();
    model->closeActiveTab();
    EXPECT_TRUE(model->tabs().empty());
    EXPECT_EQ(dialogs->requests().size(), asked);
}

TEST_F(TabsTest, SaveBurnsInEditsAndNamesTheTabAfterTheFile)
{
    dialogs->answerFiles({writePdf("b.pdf", {"Merged text"})});
    model->mergeAdditionalPDFs();
    waitIdle();
    model->addEditItem(box(0));
    auto target = dir / "out" / "Saved.pdf";
    fs::create_directories(target.parent_path());
    dialogs->answerFile(target);
    model->saveActiveDocument();
    EXPECT_EQ(dialogs->requests().back().panel, "savePDF");
    // A merged tab has no file yet, so saving opens the panel and proposes the tab's title with
    // the extension added.
    EXPECT_EQ(dialogs->requests().back().detail, "Merged PDF.pdf");
    // The file is written by a job: until it is, the tab is as it was, and
    // an edit added meanwhile is not in the file and stays pending.
    ASSERT_TRUE(model->isBusy());
    EXPECT_TRUE(active().isDirty());
    // Added while the save is running. The first box is burnt into the file and leaves the list,
    // and only this one may remain.
    auto late = box(0);
    model->addEditItem(late);
    waitIdle();
    EXPECT_EQ(active().title(), "Saved");
    EXPECT_FALSE(active().isDirty());
    ASSERT_EQ(active().pendingEdits().size(), 1u);
    EXPECT_EQ(active().pendingEdits()[0].id(), late.id());
    // The save ends the undo history, even though an edit is still pending.
    EXPECT_FALSE(active().canUndoEdit());
    // The time is compared literally, which works only with a fixed clock behind the status line.
    EXPECT_EQ(active().lastEditStatus().value_or(""), "✓ Saved Saved.pdf (12:34:56)");
    EXPECT_EQ(toast(), "Saved Saved.pdf");
    EXPECT_NE(pdftotext(target).find("Merged text"), std::string::npos);
    EXPECT_EQ(active().byteCount(), static_cast<std::int64_t>(fs::file_size(target)));
    // Later saves go to the file without a panel.
    auto asked = dialogs->requests().size();
    model->saveActiveDocument();
    waitIdle();
    EXPECT_EQ(dialogs->requests().size(), asked);
}

TEST_F(TabsTest, SavingWithQueuedRedactionsSaysTheyWereNotApplied)
{
    model->openURLs({writePdf("Queued.pdf", {"SECRET-LINE"})});
    // This region covers the whole page, so the text found in the saved file later proves that no
    // redaction was applied.
    model->addRedaction(core::RedactionRegion(platform::Uuid::random(), 0, {0.0, 0.0, 1.0, 1.0}));
    model->addRedaction(core::RedactionRegion(platform::Uuid::random(), 0, {0.1, 0.1, 0.2, 0.2}));
    auto out = dir / "Queued-copy.pdf";
    dialogs->answerFile(out);
    model->saveActiveDocumentAs();
    waitIdle();
    EXPECT_EQ(toast(), "Saved Queued-copy.pdf without the 2 queued redaction box(es): they were not applied and are "
                       "still queued.");
    // The file was written, yet the toast is marked as an error so that the remaining boxes are
    // not overlooked.
    EXPECT_TRUE(model->jobs().toastIsError());
    EXPECT_EQ(active().pendingRedactions().size(), 2u);
    EXPECT_NE(pdftotext(out).find("SECRET-LINE"), std::string::npos) << "written as it is";
    kit::TanuLanguage::setCurrent(kit::TanuLanguage::tr);
    // Saving under a new name made that file the tab's own, so this save goes there without a
    // panel and names it in the new language.
    model->saveActiveDocument();
    waitIdle();
    EXPECT_EQ(toast(), "Queued-copy.pdf kaydedildi, sıradaki 2 sansür kutusu uygulanmadan: kutular hâlâ sırada.");
}

TEST_F(TabsTest, AFailedWriteLeavesTheTabAsItWas)
{
    model->openURLs({writePdf("a.pdf", {"A"})});
    model->addEditItem(box(0));
    auto document = active().document();
    // A "folder" that is a file: the write fails whoever runs the test.
    auto folder = dir / "not-a-folder";
    // Missing permissions would not stop an administrator, but nobody can create a file beneath a
    // regular file.
    writeFileBytes(folder, {'x'});
    dialogs->answerFile(folder / "x.pdf");
    model->saveActiveDocumentAs();
    waitIdle();
    EXPECT_TRUE(model->jobs().toastIsError());
    // The same document, the pending edit and its undo step must survive, so that the save can
    // simply be tried again elsewhere.
    EXPECT_EQ(active().document(), document);
    EXPECT_EQ(active().pendingEdits().size(), 1u);
    EXPECT_TRUE(active().canUndoEdit());
    EXPECT_EQ(active().title(), "a");
    EXPECT_FALSE(fs::exists(folder / "x.pdf"));
}

TEST_F(TabsTest, SavingAnUnlockedDocumentKeepsItsPassword)
{
    auto locked = encrypted(writePdf("plain.pdf", {"Secret"}), "locked.pdf");
    model->openURLs({locked});
    model->saveActiveDocument();
    waitIdle();
    EXPECT_EQ(toast(), "This PDF is password-protected. Unlock it before editing.");
    // The rotation and the save are issued without waiting for the unlock. Both must take effect
    // after it and not be refused as they were a moment ago.
    model->unlockActiveDocument("user");
    model->rotatePage(0, 90);
    model->saveActiveDocument();
    waitIdle();
    EXPECT_FALSE(model->jobs().toastIsError()) << toast();
    // With this option qpdf exits with 0 when a password is needed to open the file, so 0 is the
    // wanted result here.
    auto r = runCommand("qpdf --requires-password " + shellQuote(locked.string()));
    EXPECT_EQ(r.exitCode, 0) << "the saved file opens without a password";
    // Burnt-in edits and job results are documents made anew: they keep it too.
    model->editing().setEditTextInput("AFTER-UNLOCK");
    model->addEditItem(
        *model->makeEditItem(core::PDFEditTool::text, 0, {0.1, 0.5, 0.5, 0.1}, {}, std::nullopt, std::nullopt));
    model->scrubMetadataOnly();
    waitIdle();
    auto copy = dir / "copy.pdf";
    dialogs->answerFile(copy);
    model->saveActiveDocumentAs();
    waitIdle();
    EXPECT_FALSE(model->jobs().toastIsError()) << toast();
    EXPECT_EQ(runCommand("qpdf --requires-password " + shellQuote(copy.string())).exitCode, 0);
    std::string text = runCommand("pdftotext -upw user " + shellQuote(copy.string()) + " -").out;
    EXPECT_NE(text.find("AFTER-UNLOCK"), std::string::npos);
    // qpdf exits with 2 on errors and 3 on mere warnings, so warnings are let through. The owner
    // password has to open the copy too.
    EXPECT_NE(runCommand("qpdf --password=owner --check " + shellQuote(copy.string())).exitCode, 2);
    // Saved as it was unlocked, it is written by a worker, which takes the
    // protection from a document of its own.
    model->openURLs({locked});
    ASSERT_EQ(model->tabs().size(), 2u);
    model->unlockActiveDocument("owner");
    waitIdle();
    auto unchanged = dir / "unchanged.pdf";
    dialogs->answerFile(unchanged);
    model->saveActiveDocumentAs();
    EXPECT_TRUE(model->isBusy());
    waitIdle();
    EXPECT_EQ(toast(), "Saved unchanged.pdf");
    EXPECT_EQ(runCommand("qpdf --requires-password " + shellQuote(unchanged.string())).exitCode, 0);
    // Unlocked with the owner password, the file must still open with the user password: both are
    // carried over.
    EXPECT_NE(runCommand("pdftotext -upw user " + shellQuote(unchanged.string()) + " -").out.find("Secret"),
              std::string::npos);
}

TEST_F(TabsTest, ZoomStepsAndBounds)
{
    model->zoomIn(); // no tab: nothing
    model->openURLs({writePdf("a.pdf", {"A"})});
    // Close enough to the upper bound that a full step would pass it: 3.9 goes to 4.0 and stays
    // there.
    active().setZoomFactor(3.9);
    model->zoomIn();
    EXPECT_DOUBLE_EQ(active().zoomFactor(), 4.0);
    model->zoomIn();
    EXPECT_DOUBLE_EQ(active().zoomFactor(), 4.0);
    model->resetZoom();
    std::vector<double> seen;
    for (int i = 0; i < 6; ++i) {
        model->zoomOut();
        seen.push_back(active().zoomFactor());
    }
    // From 1.0 each step takes off 0.15 until 0.4, where a full step would give 0.25 and the lower
    // bound of 0.35 holds instead. The values are compared exactly, without a tolerance for
    // rounding.
    EXPECT_EQ(seen, (std::vector<double>{0.85, 0.7, 0.55, 0.4, 0.35, 0.35}));
}

TEST(FileDialogNamesTest, SuggestedNames)
{
    EXPECT_EQ(PDFFileDialogs::suggestedPDFName("Report"), "Report.pdf");
    EXPECT_EQ(PDFFileDialogs::suggestedPDFName("Report.pdf"), "Report.pdf");
    // Only the lower-case ending counts as already present, so "Report.PDF" gets a second one,
    // although opening accepts either case.
    EXPECT_EQ(PDFFileDialogs::suggestedPDFName("Report.PDF"), "Report.PDF.pdf");
    EXPECT_EQ(PDFFileDialogs::suggestedCSVName("Contract-tables"), "Contract-tables.csv");
}

} // namespace
} // namespace tanu::studio::test
