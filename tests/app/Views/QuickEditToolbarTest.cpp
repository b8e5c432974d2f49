// The quick-edit toolbar over a real model: tools, undo and redo from the
// stacks, Apply with its count and its busy state, Done.
#include "app/Views/StudioViewTest.h"

using namespace tanu::studio::test;

namespace {
// Shows the toolbar over a one-page document already in edit mode. Tests click its buttons or
// change the model directly, then compare the pending edits in the model with what the buttons
// display.
class QuickEditToolbarTest : public StudioViewTest {
  protected:
    void SetUp() override
    {
        // The base set-up comes first, since the model used on the next line belongs to it. Edit
        // mode is on before the toolbar is created.
        StudioViewTest::SetUp();
        model->openURLs({writePdf("one.pdf", {"Hello"})});
        waitIdle();
        model->editing().setIsEditMode(true);
        show("QuickEditToolbar {}", 1300, 40);
    }
    // Adds a small rectangle to the first page as one pending edit. Boxes are 0.05 wide, so those
    // at 0.1, 0.3 and 0.5 don't overlap.
    void addBox(double x)
    {
        auto item = model->makeEditItem(tanu::core::PDFEditTool::rectangle, 0, {x, 0.1, 0.05, 0.05}, {}, std::nullopt,
                                        std::nullopt);
        // A failure here leaves only this helper; the calling test goes on without the box.
        ASSERT_TRUE(item);
        model->addEditItem(*item);
        settle(10);
    }
    bool enabled(const QString& name) const { return read(name, "enabled").toBool(); }
};
} // namespace

TEST_F(QuickEditToolbarTest, ToolsInOrderWithTheirTitlesAndTheActiveOne)
{
    EXPECT_EQ(read("tool-ink", "text").toString(), "Draw");
    click(find("tool-rectangle"));
    EXPECT_EQ(model->editing().activeEditToolText(), "rectangle");
    // One tool is active at a time, so choosing the rectangle must also switch the select tool
    // off.
    EXPECT_TRUE(read("tool-rectangle", "active").toBool());
    EXPECT_FALSE(read("tool-select", "active").toBool());
    model->setLanguage("tr");
    settle(10);
    EXPECT_EQ(read("tool-signature", "text").toString(), "İmza");
}

TEST_F(QuickEditToolbarTest, UndoRedoFollowTheStacksAndApplyShowsTheCount)
{
    EXPECT_FALSE(enabled("undoEdit"));
    EXPECT_FALSE(enabled("redoEdit"));
    EXPECT_FALSE(shown("applyEdits")) << "no apply button without pending edits";

    for (double x : {0.1, 0.3, 0.5})
        addBox(x);
    EXPECT_EQ(read("applyEdits", "text").toString(), "Apply (3)");
    EXPECT_TRUE(enabled("undoEdit"));
    EXPECT_FALSE(enabled("redoEdit"));

    // Each undo takes back one box, so three clicks bring the count from 3 to 0.
    for (int i = 0; i < 3; ++i)
        click(find("undoEdit"));
    EXPECT_EQ(active().pendingEditCount(), 0);
    EXPECT_FALSE(shown("applyEdits"));
    EXPECT_FALSE(enabled("undoEdit"));
    EXPECT_TRUE(enabled("redoEdit")) << "an undo back to an empty list leaves a redo";
    click(find("redoEdit"));
    // One redo restores a single box, not all three.
    EXPECT_EQ(active().pendingEditCount(), 1);
    model->setLanguage("tr");
    settle(10);
    EXPECT_EQ(read("applyEdits", "text").toString(), "PDF'e İşle (1)");
}

TEST_F(QuickEditToolbarTest, ApplyIsDisabledWhileAJobRunsAndDoneLeavesEditMode)
{
    addBox(0.2);
    ASSERT_TRUE(enabled("applyEdits"));
    // The burn-in runs in the background; until it reports back (no events
    // are handled in between) the model is busy.
    model->commitPendingEdits();
    ASSERT_TRUE(model->isBusy());
    EXPECT_TRUE(shown("applyEdits"));
    // The button stays visible but disabled during the job, which prevents a second burn-in of the
    // same edits.
    EXPECT_FALSE(enabled("applyEdits"));
    waitIdle();
    settle();
    // The pending list empties once the job has reported back, and the button disappears with it.
    EXPECT_EQ(active().pendingEditCount(), 0);
    EXPECT_FALSE(shown("applyEdits"));

    addBox(0.4);
    click(find("doneEditing"));
    EXPECT_FALSE(model->editing().isEditMode());
    EXPECT_EQ(active().pendingEditCount(), 1) << "leaving edit mode keeps the pending edits";
}
