/*
 * Builds edit items from the editing settings, changes the list of pending edits and its undo
 * history, and burns the list into the PDF. An item from makeEditItem belongs to nothing until
 * addEditItem puts it on the active tab, where pendingEdits shows it. Changes to the list take
 * effect at once, while a commit with edits to apply starts a background job, so waitIdle has to
 * come before its result is checked. Several tests act on purpose between the start of a job and
 * waitIdle, to pin down what happens to edits, page operations and tabs in the meantime.
 */
#include "StudioTestSupport.h"

#include "core/Models/VORUdovarError.h"

#include <QThread>

#include <gmock/gmock.h>

namespace tanu::studio::test {
namespace {

using core::PDFEditTool;
using EditingTest = StudioTest;

// Opens two pages while make puts items on page 0, so page 1 can serve as the page a commit must
// leave alone.
class EditingWithTab : public StudioTest {
  protected:
    void SetUp() override
    {
        // The override replaces the base set-up, which therefore has to be called by hand, before
        // the model is used.
        StudioTest::SetUp();
        model->openURLs({writePdf("edit.pdf", {"Page one", "Page two"})});
    }
    core::PDFEditItem make(PDFEditTool tool, const VORUdovarViewModel::Strokes& strokes = {})
    {
        // The box starts at x = 0.2, the value the update test expects back after undoing a move.
        auto item = model->makeEditItem(tool, 0, {0.2, 0.3, 0.3, 0.1}, strokes, std::nullopt, std::nullopt);
        EXPECT_TRUE(item) << core::rawValue(tool);
        return *item;
    }
};

TEST_F(EditingWithTab, ItemsAreBuiltFromTheSettings)
{
    // A text of nothing but white space counts as empty and gives the default text; any other text
    // keeps its outer spaces, as " word " shows.
    model->editing().setEditTextInput(" \n");
    EXPECT_EQ(make(PDFEditTool::text).text, "New Text");
    model->editing().setEditTextInput(" word ");
    EXPECT_EQ(make(PDFEditTool::text).text, " word ");
    // The default belongs to the text tool: with the same empty input a whiteout stays without
    // text.
    model->editing().setEditTextInput("");
    EXPECT_EQ(make(PDFEditTool::whiteout).text, "");
    EXPECT_EQ(make(PDFEditTool::whiteout).fillColor, core::PDFEditColor::white);
    auto note = make(PDFEditTool::note);
    EXPECT_EQ(note.text, "Review comment");
    EXPECT_EQ(note.fontSize, 11);
    EXPECT_EQ(note.strokeColor, core::PDFEditColor::black);
    auto highlight = make(PDFEditTool::highlight);
    EXPECT_EQ(highlight.strokeColor, core::PDFEditColor::yellowHighlight);
    EXPECT_EQ(highlight.fillColor, core::PDFEditColor::yellowHighlight);
    // The stroke colour is set to red so that the stamp proves it takes the colour of its preset,
    // not the setting.
    model->editing().setEditStrokeColor(core::PDFEditColor(1, 0, 0, 1));
    model->editing().setEditStampPreset(core::PDFStampPreset::verifiedCopy);
    auto stamp = make(PDFEditTool::stamp);
    EXPECT_EQ(stamp.text, "VERIFIED COPY");
    EXPECT_EQ(stamp.strokeColor, core::PDFEditColor(0.08, 0.55, 0.34, 1));
    model->editing().setEditStampPreset(core::PDFStampPreset::custom);
    // Custom stamp text is trimmed, unlike text input, and falls back to "REVIEWED" when nothing
    // is left.
    model->editing().setEditStampCustomText("  OK  ");
    EXPECT_EQ(make(PDFEditTool::stamp).text, "OK");
    model->editing().setEditStampCustomText(" ");
    EXPECT_EQ(make(PDFEditTool::stamp).text, "REVIEWED");
    model->editing().setEditLineWidth(1.0);
    EXPECT_EQ(make(PDFEditTool::ink, {{core::PDFNormalizedPoint(0.1, 0.1)}}).lineWidth, 1.0);
    // Ink without strokes has nothing to draw and the select tool places nothing, so both give no
    // item.
    EXPECT_FALSE(model->makeEditItem(PDFEditTool::ink, 0, {0, 0, 1, 1}, {}, std::nullopt, std::nullopt));
    EXPECT_FALSE(model->makeEditItem(PDFEditTool::select, 0, {0, 0, 1, 1}, {}, std::nullopt, std::nullopt));
    model->setLanguage(kit::TanuLanguage::tr);
    model->editing().setEditTextInput("");
    EXPECT_EQ(make(PDFEditTool::text).text, "Yeni Metin");
}

TEST_F(EditingWithTab, SignatureAndImageNeedTheirInputsFirst)
{
    // With no saved signature and no staged image the item is refused, and the toast says what has
    // to be supplied first.
    EXPECT_FALSE(model->makeEditItem(PDFEditTool::signature, 0, {0, 0, 1, 1}, {}, std::nullopt, std::nullopt));
    EXPECT_EQ(toast(), "Draw your signature in the inspector pad first.");
    EXPECT_FALSE(model->makeEditItem(PDFEditTool::image, 0, {0, 0, 1, 1}, {}, std::nullopt, std::nullopt));
    EXPECT_EQ(toast(), "Choose a PNG/JPEG image in the inspector first.");
    model->editing().setSavedSignatureStrokes({{core::PDFNormalizedPoint(0, 0), core::PDFNormalizedPoint(1, 1)}});
    // Ink takes a width of 1.0 as it is, but a signature built with the same setting comes out at
    // 1.8.
    model->editing().setEditLineWidth(1.0);
    auto signature = make(PDFEditTool::signature);
    EXPECT_EQ(signature.lineWidth, 1.8);
    EXPECT_EQ(signature.strokes, model->editing().savedSignatureStrokes());
    auto image = dir / "pic.png";
    // Three bytes are no real PNG; staging the image and building the item work without decoding
    // them.
    writeFileBytes(image, {1, 2, 3});
    // The answer has to be queued before the tool is selected, because selecting it with nothing
    // staged opens the file panel at once.
    dialogs->answerFile(image);
    model->selectEditTool(PDFEditTool::image);
    EXPECT_EQ(toast(), "Image ready (pic.png) — click or drag on PDF to place.");
    EXPECT_TRUE(model->editing().isEditMode());
    EXPECT_EQ(model->editing().stagedImageName().value_or(""), "pic.png");
    auto placed = make(PDFEditTool::image);
    // The item shares the staged bytes instead of copying them, so placing a picture does not
    // double its memory.
    EXPECT_TRUE(placed.imageData->sharesBufferWith(*model->editing().stagedImageData()));
    auto asked = dialogs->requests().size();
    model->selectEditTool(PDFEditTool::image); // already staged: no panel
    EXPECT_EQ(dialogs->requests().size(), asked);
}

// Uses the plain fixture, which leaves no document open here: picking an image turns edit mode on
// even so, while toggling has no effect and must not turn it off again.
TEST_F(EditingTest, PickingAnImageWithoutATabStillSwitchesEditModeOn)
{
    auto image = dir / "pic.png";
    writeFileBytes(image, {1});
    dialogs->answerFile(image);
    model->pickImageForEdit();
    EXPECT_TRUE(model->editing().isEditMode());
    EXPECT_EQ(model->editing().activeEditTool(), PDFEditTool::image);
    model->toggleEditMode(); // no tab: nothing
    EXPECT_TRUE(model->editing().isEditMode());
}

TEST_F(EditingWithTab, SelectingLoadsTheSettingsOfTheItemKind)
{
    model->editing().setEditStampPreset(core::PDFStampPreset::draft);
    auto stamp = make(PDFEditTool::stamp);
    // The flag is changed on the item and not in the settings, so a false read back can only come
    // from the item. Adding an item also selects it, which loads its settings.
    stamp.includeDate = false;
    model->addEditItem(stamp);
    EXPECT_FALSE(model->editing().editStampIncludeDate());
    EXPECT_EQ(model->editing().editStampPreset(), core::PDFStampPreset::draft);
    auto highlight = make(PDFEditTool::highlight);
    // With no fill colour to read, the highlight setting has to come from the stroke colour.
    highlight.fillColor.reset();
    highlight.strokeColor = core::PDFEditColor(0, 1, 0, 0.5);
    model->addEditItem(highlight);
    EXPECT_EQ(model->editing().editHighlightColor(), core::PDFEditColor(0, 1, 0, 0.5));
    model->selectEditItem(stamp.id());
    EXPECT_EQ(model->selectedEditItem()->id(), stamp.id());
}

TEST_F(EditingWithTab, UndoCoversFiftyAdds)
{
    // Each add is one undo step and fifty steps are kept. The 51st add pushes out the oldest
    // snapshot, the empty list, so fifty undos end at one item, not at none.
    for (int i = 0; i < 51; ++i)
        model->addEditItem(make(PDFEditTool::rectangle));
    for (int i = 0; i < 50; ++i)
        model->undoEdit();
    EXPECT_EQ(active().pendingEdits().size(), 1u);
    EXPECT_FALSE(active().canUndoEdit());
}

TEST_F(EditingWithTab, UpdateMutateDeleteDuplicateAndClear)
{
    auto item = make(PDFEditTool::rectangle);
    model->addEditItem(item);
    // The copy keeps the id, by which the update finds the item to replace.
    auto moved = item;
    moved.normalizedRect.x = 0.5;
    model->updateEditItem(moved, true);
    EXPECT_EQ(active().pendingEdits()[0].normalizedRect.x, 0.5);
    // The true passed to the update above recorded an undo step; the false here records none. One
    // undo therefore takes back both changes, x from 0.5 to 0.2 and the font size from 40 to 14.
    model->mutateSelectedEdit(false, [](core::PDFEditItem& e) { e.fontSize = 40; });
    EXPECT_EQ(active().pendingEdits()[0].fontSize, 40);
    model->undoEdit(); // back to before the move, slider change dropped with it
    EXPECT_EQ(active().pendingEdits()[0].normalizedRect.x, 0.2);
    EXPECT_EQ(active().pendingEdits()[0].fontSize, 14);
    // The undo above left a step to redo. Recording a new step drops it, even though no item has
    // this id.
    model->deleteEditItem(platform::Uuid::random()); // unknown id still records
    EXPECT_FALSE(active().canRedoEdit());

    model->selectEditItem(item.id());
    // Empties the list while an item is still selected, so the arrow added next is the sole item.
    active().setPendingEdits({});
    core::PDFEditItem arrow(platform::Uuid::random(), 0, core::PDFEditItemKind::arrow, {0.98, 0.0, 0.01, 0.2}, "",
                            "Helvetica", 14, false, false, core::PDFEditColor::black, std::nullopt, 2, 1, {},
                            core::PDFNormalizedPoint(0.98, 0.0), core::PDFNormalizedPoint(0.99, 0.2), std::nullopt,
                            true);
    model->addEditItem(arrow);
    model->duplicateSelectedEdit();
    ASSERT_EQ(active().pendingEdits().size(), 2u);
    const auto& copy = active().pendingEdits()[1];
    // A duplicate is shifted only as far as it stays on the page. The box is 0.01 wide, so x can
    // go from 0.98 to 0.99 at most, and y stays at 0. The start point moves by the same shortened
    // shift, which keeps the arrow in its box.
    EXPECT_NEAR(copy.normalizedRect.x, 0.99, 1e-12);
    EXPECT_NEAR(copy.normalizedRect.y, 0.0, 1e-12);
    EXPECT_NEAR(copy.startPoint->x, 0.99, 1e-12);
    EXPECT_NEAR(copy.startPoint->y, 0.0, 1e-12);
    // The copy becomes the selected item, so the delete below removes it and not the original, and
    // leaves nothing selected.
    EXPECT_EQ(active().selectedEditID(), copy.id());
    model->deleteSelectedEdit();
    EXPECT_EQ(active().pendingEdits().size(), 1u);
    EXPECT_FALSE(active().selectedEditID());
    model->clearPendingEdits();
    EXPECT_TRUE(active().pendingEdits().empty());
    model->undoEdit();
    EXPECT_EQ(active().pendingEdits().size(), 1u);
}

TEST_F(EditingWithTab, CommitBurnsInAndClearsTheHistory)
{
    // With nothing pending the message is there at once, without waiting for a job.
    model->commitPendingEdits();
    EXPECT_EQ(toast(), "No pending edits to apply (12:34:56)");
    model->editing().setEditTextInput("BURNT-IN");
    for (int i = 0; i < 3; ++i)
        model->addEditItem(make(PDFEditTool::text));
    int revision = active().revision();
    model->commitPendingEdits();
    EXPECT_EQ(model->jobs().busyLabel(), "Applying 3 vector edit(s) to PDF…");
    model->setLanguage(kit::TanuLanguage::tr); // the status keeps the language the job started in
    waitIdle();
    EXPECT_EQ(active().lastEditStatus().value_or(""), "✓ Applied 3 vector edit(s) — press Ctrl+S to save (12:34:56)");
    EXPECT_TRUE(active().pendingEdits().empty());
    EXPECT_FALSE(active().canUndoEdit());
    EXPECT_TRUE(active().isDirty());
    // Three edits make one revision step, since the commit lands as a whole.
    EXPECT_EQ(active().revision(), revision + 1);
    ASSERT_TRUE(active().lastPageMap());
    EXPECT_TRUE(active().lastPageMap()->redrawn(0));
    EXPECT_FALSE(active().lastPageMap()->redrawn(1)) << "the page without edits keeps its picture";
    dialogs->answerFile(dir / "burnt.pdf");
    model->saveActiveDocumentAs();
    waitIdle();
    EXPECT_NE(pdftotext(dir / "burnt.pdf", 1).find("BURNT-IN"), std::string::npos);
}

TEST_F(EditingWithTab, ItemsAddedDuringACommitStayPending)
{
    model->addEditItem(make(PDFEditTool::rectangle));
    model->commitPendingEdits();
    // Makes sure the job is still under way, as otherwise the ellipse would not be added during
    // the commit. The result takes away the items it burnt in and leaves later ones.
    ASSERT_TRUE(model->isBusy());
    auto late = make(PDFEditTool::ellipse);
    model->addEditItem(late);
    waitIdle();
    ASSERT_EQ(active().pendingEdits().size(), 1u);
    EXPECT_EQ(active().pendingEdits()[0].id(), late.id());
}

// A page operation asked for while a job runs waits for the job's result
// and changes that: neither is lost.
TEST_F(EditingWithTab, APageOperationDuringAJobAppliesToItsResult)
{
    model->addEditItem(make(PDFEditTool::rectangle));
    model->commitPendingEdits();
    ASSERT_TRUE(model->isBusy());
    int revision = active().revision();
    model->deletePage(1);
    EXPECT_EQ(active().revision(), revision);
    EXPECT_EQ(active().pageCount(), 2);
    waitIdle();
    // One step for the commit and one for the deletion, which ran on the committed document.
    EXPECT_EQ(active().revision(), revision + 2);
    EXPECT_EQ(active().pageCount(), 1);
    EXPECT_TRUE(active().pendingEdits().empty());
    EXPECT_FALSE(model->jobs().toastIsError()) << toast();
    EXPECT_EQ(toast(), "Deleted page 2.");
}

TEST_F(EditingWithTab, AResultForAClosedTabShowsNothing)
{
    model->addEditItem(make(PDFEditTool::rectangle));
    model->commitPendingEdits();
    ASSERT_TRUE(model->isBusy());
    // Holds on to the tab so that its edits can be read after it has been closed.
    auto tab = model->activeTabPointer();
    // Closing asks first because of the pending edit; the answer lets it go on.
    dialogs->answerQuestion(true);
    model->closeActiveTab();
    EXPECT_TRUE(model->tabs().empty());
    model->showToast("before", false);
    waitIdle();
    EXPECT_EQ(toast(), "before");
    EXPECT_EQ(tab->pendingEdits().size(), 1u);
}

// Asked for while another job runs, the commit waits for it and then burns
// the edits into what that job left.
TEST_F(EditingWithTab, CommittingWhileAnotherJobRunsWaitsForIt)
{
    // Keeps the first job running until the commit and the rotation are both waiting behind it.
    // The flag is atomic because the worker reads it while the test sets it, and waitIdle ends the
    // job before this local goes away.
    std::atomic<bool> release{false};
    model->runBackgroundWork("other", [&]() -> VORUdovarViewModel::JobInstall {
        while (!release)
            QThread::msleep(5);
        return {};
    });
    model->addEditItem(make(PDFEditTool::rectangle));
    model->commitPendingEdits();
    model->rotatePage(0, 90);
    EXPECT_EQ(active().pendingEdits().size(), 1u);
    release = true;
    waitIdle();
    EXPECT_TRUE(active().pendingEdits().empty()) << toast();
    EXPECT_EQ(active().document()->page(0)->rotation(), 90);
    EXPECT_THAT(toast(), ::testing::HasSubstr("Applied 1 vector edit(s)")) << "the rotation says nothing";
}

} // namespace
} // namespace tanu::studio::test
