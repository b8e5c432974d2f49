// The thumbnail sidebar over a real model: header, badges, hover and the
// page buttons.
#include "app/Views/StudioViewTest.h"

#include "kit/Utilities/TanuByteFormatter.h"

using namespace tanu::studio::test;

namespace {
class ThumbnailSidebarTest : public StudioViewTest {
  protected:
    // Opens the document before the sidebar is created, so the view is built over a model that
    // already has its tab. Each string in `pages` becomes one page, so three strings give the
    // header "Pages (3)".
    void open(const std::vector<std::string>& pages)
    {
        model->openURLs({writePdf("doc.pdf", pages)});
        waitIdle();
        show("ThumbnailSidebar {}", 196, 1400);
        settle(200);
    }
    // Joins an item name and a page index counted from 0: n("movePageDown", 0) gives
    // "movePageDown-0".
    QString n(const char* name, int page) const { return QString("%1-%2").arg(name).arg(page); }
    bool enabled(const char* name, int page) const { return read(n(name, page), "enabled").toBool(); }
};
} // namespace

TEST_F(ThumbnailSidebarTest, HeaderCountsThePagesAndShowsTheSize)
{
    open({"1", "2", "3"});
    EXPECT_EQ(text("pagesHeader"), "Pages (3)");
    EXPECT_EQ(text("fileSize").toStdString(), tanu::kit::TanuByteFormatter::format(active().byteCount()));
    // Item names count pages from 0 and the label counts from 1, so the row of index 2 reads "3".
    EXPECT_EQ(text("pageNumber-2"), "3");
    model->setLanguage("tr");
    settle(10);
    EXPECT_EQ(text("pagesHeader"), "Sayfalar (3)");
}

TEST_F(ThumbnailSidebarTest, RedactionBadgeCountsTheBoxesOfItsPage)
{
    open({"1", "2"});
    // Both boxes go on page index 1, so that row's badge reads 2 and the row of page 0 shows none.
    for (double x : {0.1, 0.5})
        model->addRedaction({tanu::platform::Uuid::random(), 1, {x, 0.1, 0.2, 0.1}});
    settle(10);
    EXPECT_FALSE(shown("redactionBadge-0"));
    ASSERT_TRUE(shown("redactionBadge-1"));
    auto* badge = find("redactionBadge-1");
    EXPECT_EQ(QQmlProperty::read(badge->childItems().value(0), "text").toString(), "2");
}

TEST_F(ThumbnailSidebarTest, PageButtonsShowOnTheSelectedOrHoveredRowAndAreEnabledByPosition)
{
    open({"1", "2", "3"});
    EXPECT_TRUE(shown("pageButtons-0")) << "the selected row";
    EXPECT_FALSE(shown("pageButtons-1"));
    model->pages().setHoveredThumbnailValue(2);
    settle(10);
    EXPECT_TRUE(shown("pageButtons-2")) << "the hovered row";

    // Of rows 0 to 2, the first has nowhere to go up and the last nowhere to go down.
    EXPECT_FALSE(enabled("movePageUp", 0));
    EXPECT_TRUE(enabled("movePageDown", 0));
    EXPECT_TRUE(enabled("movePageUp", 2));
    EXPECT_FALSE(enabled("movePageDown", 2));
    EXPECT_TRUE(enabled("deletePage", 1));

    // Moving page 1 down makes page 2 the active page and the tab dirty.
    click(find("movePageDown-0"));
    waitIdle();
    EXPECT_EQ(active().activePageIndex(), 1);
    EXPECT_TRUE(active().isDirty());

    // Until the turned page lands, the rows show the pages as they were and
    // their buttons wait.
    const int revision = active().revision();
    auto before = active().document();
    // No wait may come between this call and the checks up to waitIdle: they describe the state
    // while the rotation is still pending.
    model->rotatePage(1, 90);
    ASSERT_TRUE(model->isBusy());
    EXPECT_EQ(active().document(), before);
    EXPECT_EQ(active().revision(), revision);
    EXPECT_FALSE(enabled("rotatePage", 1));
    EXPECT_FALSE(enabled("deletePage", 1));
    waitIdle();
    EXPECT_GT(active().revision(), revision);
    EXPECT_TRUE(enabled("rotatePage", 1));
    click(find("rotatePage-1"));
    waitIdle();
    // The two quarter turns add up: 90 from the call on the model and 90 from the button.
    EXPECT_EQ(active().document()->page(1)->rotation(), 180);

    click(find("deletePage-1"));
    waitIdle();
    EXPECT_EQ(active().pageCount(), 2);
    settle(10);
    EXPECT_EQ(text("pagesHeader"), "Pages (2)");
}

// With a single page, row 0 is both first and last, so neither move is offered, and deleting it
// would leave no page.
TEST_F(ThumbnailSidebarTest, OnePageCanOnlyBeRotatedAndClickingARowGoesToItsPage)
{
    open({"only"});
    EXPECT_FALSE(enabled("movePageUp", 0));
    EXPECT_FALSE(enabled("movePageDown", 0));
    EXPECT_FALSE(enabled("deletePage", 0));
    EXPECT_TRUE(enabled("rotatePage", 0));

    // The sidebar is not shown again: the existing one follows the newly opened tab.
    model->openURLs({writePdf("three.pdf", {"1", "2", "3"})});
    waitIdle();
    settle(200);
    click(find("pageNumber-2"));
    EXPECT_EQ(active().activePageIndex(), 2);
}
