// The studio toolbar over a real model: enabling, clusters, zoom, search
// counter, themes and the panel toggles.
#include "app/Views/StudioViewTest.h"

using namespace tanu::studio::test;

namespace {
// Sets the toolbar against a live studio model and compares what its items show with the model's
// state. The fixture builds the toolbar before any document is open, so a test that needs one
// opens it, waits for the loading job and then lets the bindings settle. Influence runs both ways:
// clicks have to reach the model, and changes made in the model have to appear in the toolbar.
class StudioToolbarTest : public StudioViewTest {
  protected:
    void SetUp() override
    {
        // The base set-up creates the engine and installs the views, both of which show() needs.
        StudioViewTest::SetUp();
        show("StudioToolbar {}", 1360, 50);
    }
    // Also false for an item that does not exist, because read() then returns an invalid value.
    bool enabled(const QString& name) const { return read(name, "enabled").toBool(); }
};
} // namespace

TEST_F(StudioToolbarTest, WithoutADocumentOnlyOpenIsEnabledAndTheClustersAreAbsent)
{
    EXPECT_TRUE(enabled("openButton"));
    for (const char* name : {"saveButton", "editButton", "compressButton"})
        EXPECT_FALSE(enabled(name)) << name;
    // shown() is false for a hidden item and for one that was never made, so either way of leaving
    // a cluster out passes.
    for (const char* name : {"searchCluster", "zoomPercent", "theme-sepia"})
        EXPECT_FALSE(shown(name)) << name;
    for (const char* name : {"openButton", "versionBadgeButton", "sidebarToggle", "inspectorToggle", "languageMenu"})
        EXPECT_TRUE(shown(name)) << name;

    model->openURLs({writePdf("one.pdf", {"Hello"})});
    waitIdle();
    settle();
    for (const char* name : {"saveButton", "editButton", "compressButton"})
        EXPECT_TRUE(enabled(name)) << name;
    for (const char* name : {"searchCluster", "zoomPercent", "theme-sepia"})
        EXPECT_TRUE(shown(name)) << name;
}

TEST_F(StudioToolbarTest, ALockedDocumentDisablesEditOnly)
{
    model->openURLs({encrypted(writePdf("plain.pdf", {"Secret"}), "locked.pdf")});
    waitIdle();
    settle();
    ASSERT_TRUE(active().isLocked());
    EXPECT_FALSE(enabled("editButton"));
    EXPECT_TRUE(enabled("saveButton"));
    EXPECT_TRUE(enabled("compressButton"));
}

TEST_F(StudioToolbarTest, ZoomPercentRoundsHalvesAwayAndClickingItResets)
{
    model->openURLs({writePdf("one.pdf", {"Hello"})});
    waitIdle();
    // 1.125 is 112.5 percent and 0.005 is 0.5 percent; they must show as 113 and 1, where rounding
    // halves to even would give 112 and 0.
    for (auto [factor, shownText] : {std::pair{1.0, "100%"}, {1.125, "113%"}, {0.35, "35%"}, {0.005, "1%"}}) {
        active().setZoomFactor(factor);
        settle(10);
        EXPECT_EQ(text("zoomPercent"), shownText) << factor;
    }
    // The loop leaves the factor at 0.005, so the reset to 1.0 is a real change and zoomIn then
    // starts from a known value.
    click(find("zoomPercent"));
    EXPECT_DOUBLE_EQ(active().zoomFactor(), 1.0);
    click(find("zoomIn"));
    EXPECT_GT(active().zoomFactor(), 1.0);
}

TEST_F(StudioToolbarTest, SearchCounterArrowsAndClearFollowTheMatches)
{
    // One "beta" on each of twelve pages gives exactly twelve matches, the total that the counter
    // shows.
    std::vector<std::string> pages(12, "alpha beta");
    model->openURLs({writePdf("twelve.pdf", pages)});
    waitIdle();
    settle();
    EXPECT_FALSE(shown("matchCounter"));
    EXPECT_FALSE(shown("clearSearch"));

    // Sets the text only; matches and their counter wait for performSearch().
    model->search().setSearchQueryText("beta");
    settle(10);
    EXPECT_TRUE(shown("clearSearch")) << "a typed query shows only the clear button";
    EXPECT_FALSE(shown("matchCounter"));

    model->performSearch();
    waitIdle();
    settle();
    ASSERT_EQ(model->search().searchMatchCount(), 12);
    EXPECT_EQ(text("matchCounter"), "1/12");
    // The counter starts at 1, two steps forward make it 3 and one step back makes it 2.
    click(find("nextMatch"));
    click(find("nextMatch"));
    EXPECT_EQ(text("matchCounter"), "3/12");
    click(find("previousMatch"));
    EXPECT_EQ(text("matchCounter"), "2/12");

    click(find("clearSearch"));
    EXPECT_EQ(model->search().searchQueryText(), "");
    EXPECT_FALSE(shown("matchCounter"));
}

TEST_F(StudioToolbarTest, ThemeButtonsMarkOneThemeAndTogglesFlipTheirPanel)
{
    model->openURLs({writePdf("one.pdf", {"Hello"})});
    waitIdle();
    settle();
    click(find("theme-sepia"));
    EXPECT_EQ(model->readingThemeText(), "sepia");
    EXPECT_TRUE(read("theme-sepia", "isActive").toBool());
    EXPECT_FALSE(read("theme-standard", "isActive").toBool());
    EXPECT_FALSE(read("theme-darkInvert", "isActive").toBool());
    EXPECT_EQ(read("theme-sepia", "help").toString(), "Sepia");

    // The tooltips follow the kit's language, which the language choice sets.
    model->setLanguage("tr");
    settle(10);
    EXPECT_EQ(read("theme-sepia", "help").toString(), "Sepya");
    EXPECT_EQ(read("openButton", "text").toString(), "Aç");

    // The starting state is read and not assumed, so the check is that the click flips it,
    // whichever way it began.
    const bool sidebar = model->isSidebarVisible();
    click(find("sidebarToggle"));
    EXPECT_EQ(model->isSidebarVisible(), !sidebar);
    EXPECT_EQ(read("sidebarToggle", "isActive").toBool(), !sidebar);
    const bool inspector = model->isInspectorVisible();
    click(find("inspectorToggle"));
    EXPECT_EQ(model->isInspectorVisible(), !inspector);
}

TEST_F(StudioToolbarTest, EditShowsItsActiveLookAndThePendingCount)
{
    model->openURLs({writePdf("one.pdf", {"Hello"})});
    waitIdle();
    settle();
    click(find("editButton"));
    EXPECT_TRUE(model->editing().isEditMode());
    EXPECT_TRUE(read("editButton", "isActive").toBool());
    // Edit mode alone shows no badge; it takes pending items.
    EXPECT_FALSE(shown("pendingEditBadge"));

    model->selectEditToolByName("rectangle");
    // The left edges are 0.1, 0.2 and 0.3 with a width of 0.05, so the three rectangles stay
    // apart.
    for (int i = 0; i < 3; ++i) {
        auto item = model->makeEditItem(tanu::core::PDFEditTool::rectangle, 0, {0.1 + 0.1 * i, 0.1, 0.05, 0.05}, {},
                                        std::nullopt, std::nullopt);
        // The item is dereferenced on the next line, so an empty result has to stop the test here.
        ASSERT_TRUE(item);
        model->addEditItem(*item);
    }
    settle(10);
    EXPECT_TRUE(shown("pendingEditBadge"));
    EXPECT_EQ(text("pendingEditCount"), "3");
}

TEST_F(StudioToolbarTest, VersionBadgeOpensTheSheetAndItsCloseButtonLetsItOpenAgain)
{
    click(find("versionBadge"));
    EXPECT_TRUE(model->showVersionLogsSheet());
    auto* sheet = find<QQuickWindow>("versionSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());

    // The sheet's content is reached through the item property of sheetContent. Invoking closed on
    // it directly takes the place of a click on its close button.
    QObject* view = read("sheetContent", "item").value<QObject*>();
    ASSERT_NE(view, nullptr);
    QMetaObject::invokeMethod(view, "closed");
    settle();
    // The model's flag must fall together with the window: were it still true, setting it to true
    // below would change nothing and could not show the sheet again.
    EXPECT_FALSE(model->showVersionLogsSheet());
    EXPECT_FALSE(sheet->isVisible());

    model->setShowVersionLogsSheet(true);
    settle();
    EXPECT_TRUE(sheet->isVisible());
    model->setShowVersionLogsSheet(false);
}
