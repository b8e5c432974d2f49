/*
 * Drives the studio's document tools through the view model on real PDF files: OCR, compression,
 * metadata scrubbing, redaction, encrypted copies and comparison. A test opens files, starts a
 * tool, waits with waitIdle() for the background job to install its result, then reads the active
 * tab, the toast text and often the saved file. Saved copies are read back with outside programs
 * such as pdftotext, pdfinfo and qpdf, so a result has to be true on disk and not just in the
 * model. Dialog answers are scripted and must be queued before the call that opens the dialog.
 * Where a toast must be shown to be new, or to be absent, the test first puts up "-" as a marker.
 */
#include "StudioTestSupport.h"

#include "core/Editing/PDFEditCommitEngine.h"
#include "kit/Utilities/TanuByteFormatter.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace tanu::studio::test {
namespace {

using ToolsTest = StudioTest;

// Sets the text in 36 point type, starting 72 points from the left and 600 up, so that the OCR
// test has large glyphs to recognise.
TestPage bigText(const std::string& text)
{
    TestPage page;
    page.content = "BT /F1 36 Tf 72 600 Td " + pdfLiteral(text) + " Tj ET";
    return page;
}

// The page index counts from zero, and the rectangle is given as x, y, width and height in
// fractions of the page: {0, 0.8, 1, 0.2} spans the full width and a fifth of the height. Each
// region gets its own random id, which is what removal and the late-box check go by.
core::RedactionRegion region(std::int64_t page, platform::Rect rect)
{
    return core::RedactionRegion(platform::Uuid::random(), page, rect);
}

TEST_F(ToolsTest, SearchableOCRInstallsTheTextLayer)
{
    TestDocument doc;
    doc.pages.push_back(bigText("INVOICE TOTAL"));
    model->openURLs({writePdf("scan.pdf", doc)});
    model->runSearchableOCR();
    // The label is read before waitIdle(), while the job is still in progress; afterwards there
    // would be no running job to name.
    EXPECT_EQ(model->jobs().busyLabel(), "Running Tesseract OCR…");
    waitIdle();
    // A hard assertion, because the lines below dereference the optional count. The toast is
    // printed on failure since it carries the tool's own error message.
    ASSERT_TRUE(active().lastOCRLineCount()) << toast();
    EXPECT_GE(*active().lastOCRLineCount(), 1);
    // Only one word is looked for, and at least one line, so the test does not depend on how the
    // recogniser splits or spaces the text.
    EXPECT_NE(active().lastOCRText().value_or("").find("INVOICE"), std::string::npos);
    EXPECT_EQ(toast(), "Searchable PDF ready (" + std::to_string(*active().lastOCRLineCount()) + " lines embedded).");
    EXPECT_TRUE(active().isDirty());
    dialogs->answerFile(dir / "ocr.pdf");
    model->saveActiveDocumentAs();
    waitIdle();
    // Reading the saved file with pdftotext shows that the recognised text became a real text
    // layer in the PDF and is not merely kept in the tab.
    EXPECT_NE(pdftotext(dir / "ocr.pdf").find("INVOICE"), std::string::npos);
}

TEST_F(ToolsTest, LockedDocumentsAreRefusedBeforeAJob)
{
    model->openURLs({encrypted(writePdf("p.pdf", {"x"}), "locked.pdf")});
    // Each of the three tools is followed at once by a busy check without waiting: the refusal has
    // to come from the call itself, before any work is handed to a worker.
    model->runSearchableOCR();
    EXPECT_EQ(toast(), "This PDF is password-protected. Unlock it before editing.");
    EXPECT_FALSE(model->isBusy());
    model->runCompression();
    EXPECT_FALSE(model->isBusy());
    // Overwrites the refusal left by the earlier calls, so the last check proves that scrubbing
    // puts up the message too.
    model->showToast("-", false);
    model->scrubMetadataOnly();
    EXPECT_FALSE(model->isBusy());
    EXPECT_EQ(toast(), "This PDF is password-protected. Unlock it before editing.");
}

// Covers both outcomes of a compression run: two heavy pages that shrink and replace the document,
// then a small text file whose compressed copy would be larger and is thrown away.
TEST_F(ToolsTest, CompressionReportsTheSavingAndKeepsADocumentItCannotShrink)
{
    TestDocument heavy;
    heavy.pages = {heavyPage(), heavyPage()};
    heavy.info = "/Title (Kept)";
    model->openURLs({writePdf("c.pdf", heavy)});
    active().setByteCount(0); // measured from the current bytes instead
    model->tools().setCompressionPresetIndex(0);
    model->tools().setScrubMetadataOnCompress(true);
    model->runCompression();
    model->tools().setCompressionPresetIndex(2); // read at the call, not later
    waitIdle();
    ASSERT_TRUE(active().lastCompressionStats()) << toast();
    const auto& stats = *active().lastCompressionStats();
    EXPECT_GT(stats.originalBytes, stats.compressedBytes);
    // Preset 0 was set when the run began and 2 right after it. Finding the 72 DPI profile here
    // shows that the job took its settings at the call.
    EXPECT_EQ(stats.profile.kind(), core::PDFCompressionProfile::Kind::web72DPI);
    EXPECT_TRUE(stats.metadataScrubbed);
    // The tab's size must follow the new bytes, otherwise the next run or the size display would
    // start from the figure set before compression.
    EXPECT_EQ(active().byteCount(), stats.compressedBytes);
    std::string percent = fmt::format("{:.1f}", stats.savingsPercent());
    EXPECT_EQ(toast(),
              "Compressed to " + kit::TanuByteFormatter::format(stats.compressedBytes) + " (" + percent + "% saved).");
    dialogs->answerFile(dir / "small.pdf");
    model->saveActiveDocumentAs();
    waitIdle();
    // The title was in the source's information dictionary, so its absence shows that the scrub
    // option reached the written file. The page count below guards against shrinking the file by
    // losing pages.
    EXPECT_EQ(pdfinfo(dir / "small.pdf").find("Kept"), std::string::npos);
    EXPECT_THAT(pdfinfo(dir / "small.pdf"), ::testing::ContainsRegex("Pages: +2\n"));

    // A small text file would only grow as page pictures: it stays as it was.
    auto text = writePdf("text.pdf", {"Already small", "Page two"});
    model->openURLs({text});
    waitIdle();
    // Bytes and revision are recorded before the run, so that a discarded result can be told from
    // one that was installed with equal-looking content. A raised revision alone would already
    // mean that the document was replaced.
    auto before = active().document()->bytes();
    int revision = active().revision();
    model->runCompression();
    waitIdle();
    // No figures are kept for a result that was not used. The optional belongs to this second tab,
    // so the statistics of the first document do not show up here.
    EXPECT_FALSE(active().lastCompressionStats());
    EXPECT_FALSE(active().isDirty());
    EXPECT_EQ(active().revision(), revision);
    EXPECT_EQ(active().document()->bytes(), before);
    // Being unable to shrink a file counts as a normal answer, not as an error. The pattern leaves
    // both sizes open because they depend on the encoder.
    EXPECT_FALSE(model->jobs().toastIsError());
    EXPECT_THAT(toast(), ::testing::MatchesRegex("Already compact: the compressed copy would be .+ \\(now .+\\)\\. "
                                                 "The document is unchanged\\."));
    // The same outcome is run again in Turkish to check that the sentence about the unchanged
    // document is translated; the sizes in front of it are not compared.
    kit::TanuLanguage::setCurrent(kit::TanuLanguage::tr);
    model->runCompression();
    waitIdle();
    EXPECT_THAT(toast(), ::testing::HasSubstr("Belge değiştirilmedi."));
}

TEST_F(ToolsTest, ScrubStripsTheInformation)
{
    model->openURLs({writePdf("s.pdf", {"Body"}, "/Title (Secret title) /Author (Ann)")});
    model->scrubMetadataOnly();
    waitIdle();
    EXPECT_EQ(toast(), "All document metadata stripped.");
    dialogs->answerFile(dir / "scrubbed.pdf");
    model->saveActiveDocumentAs();
    waitIdle();
    std::string info = pdfinfo(dir / "scrubbed.pdf");
    EXPECT_EQ(info.find("Secret title"), std::string::npos);
    EXPECT_EQ(info.find("Ann"), std::string::npos);
    // The body text must survive: scrubbing removes the document information and leaves the page
    // content alone.
    EXPECT_NE(pdftotext(dir / "scrubbed.pdf").find("Body"), std::string::npos);
}

// A tool asked for while a job runs waits for it and works on what that job
// left; a result landing after its tab was closed is dropped without a word.
TEST_F(ToolsTest, ToolsWaitForTheRunningJobAndDropTheResultOfAClosedTab)
{
    model->openURLs({writePdf("w.pdf", {"A", "B"}, "/Title (Secret title)")});
    waitIdle();
    model->deletePage(0);
    // Asked for while the page deletion is still running. The label stays that of the deletion,
    // which shows that the scrub is waiting and has not taken its place.
    model->scrubMetadataOnly();
    EXPECT_EQ(model->jobs().busyLabel(), "Updating pages…");
    waitIdle();
    EXPECT_EQ(toast(), "All document metadata stripped.");
    // Both jobs must have left their mark: one page remains from the deletion and the title is
    // empty from the scrub. Had the scrub worked on the bytes from before the deletion, it would
    // have brought page A back.
    ASSERT_EQ(active().pageCount(), 1);
    EXPECT_EQ(core::PDFEditCommitEngine::readMetadata(*active().document()).title, "");
    // The bytes used for display are opened separately, since they must match the document after
    // both jobs. Only the first character is compared, so trailing line ends in the extracted text
    // do not matter.
    auto shown = platform::PdfDocument::open(*active().shownBytes());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pageCount(), 1);
    EXPECT_EQ(shown->page(0)->text().substr(0, 1), "B");

    model->showToast("-", false);
    model->tools().setCompressionPresetIndex(0);
    model->runCompression();
    // Closing a changed document asks a question first, so the answer is queued before
    // closeActiveTab(). The compression is still running when its tab goes away.
    dialogs->answerQuestion(true);
    model->closeActiveTab();
    waitIdle();
    EXPECT_TRUE(model->tabs().empty());
    // The marker is still there, so the finished job reported neither a saving nor a failure for
    // the closed tab.
    EXPECT_EQ(toast(), "-");
}

TEST_F(ToolsTest, RedactionBurnsInOnlyThePagesWithBoxes)
{
    model->openURLs({writePdf("r.pdf", {"SECRET-ONE", "KEEP-TWO", "SECRET-THREE"})});
    model->addRedaction(region(0, {0, 0.0, 0.0005, 1})); // empty: ignored
    // The sliver is 0.0005 of the page wide and full height. Since it is not queued, applying
    // right after it must behave as if nothing had been drawn and start no job.
    EXPECT_TRUE(active().pendingRedactions().empty());
    model->applyTrueRedactions();
    EXPECT_EQ(toast(), "Draw at least one redaction box on the page first.");
    EXPECT_FALSE(model->isBusy());
    model->editing().setIsRedactionMode(true);
    model->addRedaction(region(0, {0, 0.8, 1, 0.2}));
    model->addRedaction(region(0, {0, 0, 0.5, 0.1}));
    model->addRedaction(region(2, {0, 0.8, 1, 0.2}));
    // A fresh random id matches none of the queued regions, so removing it must leave all three in
    // place.
    model->removeRedaction(platform::Uuid::random());
    EXPECT_EQ(active().pendingRedactions().size(), 3u);
    model->applyTrueRedactions();
    waitIdle();
    // The toast counts regions, not pages: three boxes lie on two pages. Success also leaves
    // redaction mode and empties the queue.
    EXPECT_EQ(toast(), "Permanently redacted 3 region(s) & destroyed underlying text.");
    EXPECT_FALSE(model->editing().isRedactionMode());
    EXPECT_TRUE(active().pendingRedactions().empty());
    // The revision tells which pages show something else: only those are drawn again.
    ASSERT_TRUE(active().lastPageMap());
    // Redaction moves no page, so each index maps to itself. Pages 0 and 2 had boxes and count as
    // redrawn, while page 1 keeps its picture.
    for (int page : {0, 1, 2}) {
        EXPECT_EQ(active().lastPageMap()->newIndex(page), page);
        EXPECT_EQ(active().lastPageMap()->redrawn(page), page != 1) << page;
    }
    dialogs->answerFile(dir / "redacted.pdf");
    model->saveActiveDocumentAs();
    waitIdle();
    std::string text = pdftotext(dir / "redacted.pdf");
    EXPECT_EQ(text.find("SECRET"), std::string::npos);
    // The page without boxes still has extractable text, which shows that it was not turned into a
    // picture along with the others.
    EXPECT_NE(text.find("KEEP-TWO"), std::string::npos);
}

TEST_F(ToolsTest, RedactionClearsTextResultsAndKeepsBoxesAddedMeanwhile)
{
    model->openURLs({writePdf("r.pdf", {"SECRET-ONE", "Other"})});
    // Fills the places that can repeat text from the document: the OCR result, a comparison
    // report, a chat answer and the search matches. If one of them outlived the redaction, the
    // removed words could still be read there.
    active().setLastOCRText("SECRET-ONE");
    active().setDiffReport(core::PDFDiffReport{});
    active().appendAIMessage({platform::Uuid::random(), AIChatMessage::Role::assistant, "SECRET-ONE", {}, false});
    model->search().setSearchQuery("SECRET");
    model->performSearch();
    waitIdle();
    ASSERT_FALSE(model->search().searchMatches().empty());
    model->addRedaction(region(0, {0, 0.8, 1, 0.2}));
    model->applyTrueRedactions();
    // Queued after the job took its boxes but before it finished. This box has not been burned in,
    // so clearing the whole queue on success would lose it silently.
    auto late = region(1, {0, 0, 0.2, 0.2});
    model->addRedaction(late);
    waitIdle();
    ASSERT_EQ(active().pendingRedactions().size(), 1u);
    // Compared by id, since a count of one could also mean that the wrong box was kept.
    EXPECT_EQ(active().pendingRedactions()[0].id, late.id);
    EXPECT_FALSE(active().lastOCRText());
    EXPECT_FALSE(active().diffReport());
    EXPECT_TRUE(active().aiMessages().empty());
    EXPECT_TRUE(model->search().searchMatches().empty());
}

TEST_F(ToolsTest, RedactingAPageThatIsGoneKeepsTheQueue)
{
    model->openURLs({writePdf("r.pdf", {"One"})});
    // Index 4 does not exist in a document of one page. The message counts from one, hence page 5
    // in the toast, and the box stays queued because nothing was redacted.
    model->addRedaction(region(4, {0, 0, 0.5, 0.5}));
    model->applyTrueRedactions();
    waitIdle();
    EXPECT_EQ(toast(), "Page index 5 is out of bounds (total pages: 1).");
    EXPECT_EQ(active().pendingRedactions().size(), 1u);
}

TEST_F(ToolsTest, EncryptionWritesAProtectedCopyWithThePendingEdits)
{
    model->openURLs({writePdf("Report.pdf", {"Plain body"})});
    // A user password made of white space counts as none, so the call stops before asking for a
    // file.
    model->encryptAndSave(" \n", "");
    EXPECT_EQ(toast(), "Enter a user password.");
    // The text has to be in the input before makeEditItem() is called, as the item takes its words
    // from there. The edit is left pending so that the copy must include it.
    model->editing().setEditTextInput("EDIT-INSIDE");
    model->addEditItem(
        *model->makeEditItem(core::PDFEditTool::text, 0, {0.1, 0.5, 0.5, 0.1}, {}, std::nullopt, std::nullopt));
    int revision = active().revision();
    auto out = dir / "Report-encrypted.pdf";
    dialogs->answerFile(out);
    model->encryptAndSave(" secret ", "   ");
    // The suggested file name comes from the document's own name with "-encrypted" added.
    EXPECT_EQ(dialogs->requests().back().detail, "Report-encrypted.pdf");
    EXPECT_TRUE(model->isBusy()) << "written on a worker";
    waitIdle();
    EXPECT_EQ(toast(), "Encrypted PDF saved to Report-encrypted.pdf.");
    // With this option qpdf exits with 0 when a password is needed to open the file.
    EXPECT_EQ(runCommand("qpdf --requires-password " + shellQuote(out.string())).exitCode, 0);
    // The password was passed as " secret " and the file opens with "secret", so surrounding
    // spaces are trimmed before encrypting.
    std::string text = runCommand("pdftotext -upw secret " + shellQuote(out.string()) + " -").out;
    EXPECT_NE(text.find("EDIT-INSIDE"), std::string::npos);
    // The owner password of spaces fell back to the user password: the owner
    // password opens it with every right.
    auto check = runCommand("qpdf --password=secret --show-encryption " + shellQuote(out.string()));
    EXPECT_NE(check.out.find("modify anything: allowed"), std::string::npos) << check.out;
    // Only the copy is protected. The open document keeps its revision, stays unencrypted and
    // still has its edit pending, so work can go on as before.
    EXPECT_EQ(active().revision(), revision);
    EXPECT_FALSE(active().document()->isEncrypted());
    EXPECT_EQ(active().pendingEdits().size(), 1u);
}

TEST_F(ToolsTest, ThePasswordFieldsEmptyOnceTheCopyIsWrittenAndOnAnotherTab)
{
    model->openURLs({writePdf("One.pdf", {"One"}), writePdf("Two.pdf", {"Two"})});
    // Puts both passwords back before each case, because a successful save or a change of tab
    // empties them.
    auto fill = [&] {
        model->tools().setEncryptUserPassword("user-secret");
        model->tools().setEncryptOwnerPassword("owner-secret");
    };
    fill();
    dialogs->answerCancel();
    model->encryptAndSave(model->tools().encryptUserPassword(), model->tools().encryptOwnerPassword());
    EXPECT_EQ(model->tools().encryptUserPassword(), "user-secret") << "cancelled: the user may still save";
    dialogs->answerFile(dir / "Two-encrypted.pdf");
    model->encryptAndSave(model->tools().encryptUserPassword(), model->tools().encryptOwnerPassword());
    waitIdle();
    EXPECT_EQ(toast(), "Encrypted PDF saved to Two-encrypted.pdf.");
    EXPECT_EQ(model->tools().encryptUserPassword(), "");
    EXPECT_EQ(model->tools().encryptOwnerPassword(), "");

    fill();
    // The file opened last is the active one, so choosing the front tab is a real change and must
    // clear passwords typed for the other document.
    model->selectTab(model->tabs().front()->id());
    EXPECT_EQ(model->tools().encryptUserPassword(), "");
    EXPECT_EQ(model->tools().encryptOwnerPassword(), "");
    fill();
    model->selectTab(model->tabs().front()->id());
    EXPECT_EQ(model->tools().encryptUserPassword(), "user-secret") << "the same tab again is no change";
    model->closeTab(model->tabs().front()->id());
    EXPECT_EQ(model->tools().encryptUserPassword(), "") << "closing the tab made another one active";
}

TEST_F(ToolsTest, EncryptionRefusesWhileRedactionsAreQueued)
{
    model->openURLs({writePdf("Report.pdf", {"Plain body"})});
    model->addRedaction(region(0, {0, 0, 0.5, 0.5}));
    model->encryptAndSave("secret", "");
    EXPECT_EQ(toast(), "Apply or clear the queued redactions before protecting the document.");
    // No dialog was opened: the refusal comes before the user is asked for a file name. Otherwise
    // a protected copy could be written that still holds the text under the boxes.
    EXPECT_TRUE(dialogs->requests().empty());
}

TEST_F(ToolsTest, CompareWithAFileAndWithATab)
{
    // The left file has two lines on one page and the right has one line on each of two pages, so
    // both the page count and the line counts have something to show.
    auto left = writePdf("left.pdf", {"alpha\nbeta"});
    auto right = writePdf("right.pdf", {"alpha", "gamma"});
    model->openURLs({left});
    dialogs->answerCancel();
    model->compareWithFile();
    // Cancelling the file dialog ends the call without a job. The next answer is queued only
    // afterwards, so each call gets its own.
    EXPECT_FALSE(model->isBusy());
    dialogs->answerFile(right);
    model->compareWithFile();
    EXPECT_EQ(dialogs->requests().back().detail, "Compare");
    EXPECT_FALSE(dialogs->requests().back().allowsMultiple);
    waitIdle();
    ASSERT_TRUE(active().diffReport()) << toast();
    EXPECT_EQ(active().diffTargetTitle().value_or(""), "right.pdf");
    EXPECT_EQ(active().diffReport()->rightPageCount, 2);
    EXPECT_EQ(toast(), fmt::format("Diff complete: +{} / -{} lines.", active().diffReport()->totalAdded(),
                                   active().diffReport()->totalRemoved()));
    EXPECT_GE(active().diffReport()->totalAdded(), 1);
    model->showToast("-", false);
    // The tab is compared with itself, which must give no added and no removed lines. The target
    // title is now the tab's title without extension, and no completion toast replaces the marker.
    model->compareWithTab(model->activeTabPointer());
    waitIdle();
    EXPECT_EQ(active().diffReport()->totalAdded(), 0);
    EXPECT_EQ(active().diffReport()->totalRemoved(), 0);
    EXPECT_EQ(active().diffTargetTitle().value_or(""), "left");
    EXPECT_EQ(toast(), "-");
}

} // namespace
} // namespace tanu::studio::test
