// The workspace body over a real model: which columns and overlays show for
// a locked and an open document.
#include "app/Views/StudioViewTest.h"

using namespace tanu::studio::test;

TEST_F(StudioViewTest, ALockedDocumentShowsOnlyThePanelAndTheInspector)
{
    model->openURLs({encrypted(writePdf("plain.pdf", {"Secret"}), "locked.pdf")});
    waitIdle();
    // Sidebar, inspector and edit mode are all switched on first, so whatever stays hidden below
    // is hidden because the document is locked and not because its own switch was off.
    model->setIsSidebarVisible(true);
    model->setIsInspectorVisible(true);
    model->editing().setIsEditMode(true);
    show("WorkspaceBody {}", 1200, 700);
    EXPECT_TRUE(shown("lockedPanel"));
    EXPECT_TRUE(shown("inspectorSlot"));
    for (const char* name : {"thumbnails", "quickEditToolbar", "redactionBanner", "canvas"})
        EXPECT_FALSE(shown(name)) << name;
}

TEST_F(StudioViewTest, BodyFollowsTheModesAndExitLeavesRedactionModeWithTheBoxesQueued)
{
    model->openURLs({writePdf("one.pdf", {"Hello"})});
    waitIdle();
    model->setIsInspectorVisible(false);
    model->setIsSidebarVisible(false);
    show("WorkspaceBody {}", 1200, 700);
    EXPECT_FALSE(shown("thumbnails"));
    EXPECT_FALSE(shown("inspectorSlot"));
    // With both side columns off, the canvas width equals the 1200 passed to show().
    EXPECT_EQ(find("canvas")->width(), 1200) << "the canvas takes the whole width";

    model->editing().setIsEditMode(true);
    settle(10);
    EXPECT_TRUE(shown("quickEditToolbar"));
    EXPECT_FALSE(shown("redactionBanner"));

    // Edit mode is still on at this point; turning redaction mode on is what hides the edit
    // toolbar.
    model->editing().setIsRedactionMode(true);
    model->addRedaction({tanu::platform::Uuid::random(), 0, {0.1, 0.1, 0.2, 0.1}});
    settle(10);
    EXPECT_FALSE(shown("quickEditToolbar")) << "the modes exclude each other";
    ASSERT_TRUE(shown("redactionBanner"));
    click(find("exitRedaction"));
    EXPECT_FALSE(model->editing().isRedactionMode());
    EXPECT_FALSE(shown("redactionBanner"));
    // Leaving the mode hides the banner but does not drop the box added above, so one redaction is
    // still pending.
    EXPECT_EQ(active().pendingRedactionCount(), 1);
}
