// The organize-pages pane over a real model on real files.
#include "app/Views/Inspector/OrganizeInspectorState.h"
#include "app/Views/InspectorPaneTest.h"

#include <QThreadPool>

#include <latch>

using namespace tanu::studio;
using namespace tanu::studio::test;
using tanu::app::OrganizeInspectorState;

namespace {

// Numbers the texts from 1 while page indexes start at 0, so index 0 holds "Page text 1". The text
// travels with its page and identifies it after a move.
std::vector<std::string> pageTexts(int count)
{
    std::vector<std::string> texts;
    for (int i = 1; i <= count; ++i)
        texts.push_back("Page text " + std::to_string(i));
    return texts;
}

// Gives an empty string when there is no such page, so a wrong index fails the text comparison
// instead of crashing.
std::string pageText(PDFTabDocument& tab, int index)
{
    auto page = tab.document()->page(index);
    return page ? page->text() : "";
}

} // namespace

TEST_F(InspectorPaneTest, OrganizePaneWalksMovesRotatesAndDeletesTheActivePage)
{
    auto& tab = open(writePdf("ten.pdf", pageTexts(10)));
    showPane("OrganizeInspectorView");
    EXPECT_EQ(textOf("pageHeader"), "Active Page (1 of 10)");
    // The first page has nothing above it, so only moving down is offered.
    EXPECT_FALSE(enabled("moveUpButton"));
    EXPECT_TRUE(enabled("moveDownButton"));
    turkish();
    EXPECT_EQ(textOf("pageHeader"), "Aktif Sayfa (1 / 10)");
    EXPECT_EQ(textOf("moveUpButton"), "Yukarı");
    EXPECT_EQ(textOf("deleteButton"), "Aktif Sayfayı Sil");
    EXPECT_EQ(textOf("rotateLeftButton"), "90° CCW") << "the rotate labels read the same in every language";
    english();

    click("moveDownButton");
    waitIdle();
    // The selection follows the moved page from index 0 to 1, so the next click acts on that same
    // page.
    EXPECT_EQ(tab.activePageIndex(), 1);
    // "Page text 1" is also the start of "Page text 10", but that page is still at index 9, so the
    // match is unambiguous here.
    EXPECT_NE(pageText(tab, 1).find("Page text 1"), std::string::npos) << "the first page moved one down";
    EXPECT_EQ(textOf("pageHeader"), "Active Page (2 of 10)");
    EXPECT_TRUE(enabled("moveUpButton"));

    click("rotateRightButton");
    waitIdle();
    EXPECT_EQ(tab.document()->page(1)->rotation(), 90);
    click("rotateLeftButton");
    waitIdle();
    click("rotateLeftButton");
    waitIdle();
    // Rotation stays within 0 to 359: 90 - 90 = 0, then 0 - 90 wraps to 270.
    EXPECT_EQ(tab.document()->page(1)->rotation(), 270) << "-90 twice from 90";
    EXPECT_EQ(tab.document()->page(0)->rotation(), 0) << "only the active page turns";

    // Index 9 is the tenth and last page, so it can't move down. Moving it up takes both the page
    // and the selection to index 8.
    model->goToPage(9);
    settle(10);
    EXPECT_FALSE(enabled("moveDownButton"));
    click("moveUpButton");
    waitIdle();
    EXPECT_EQ(tab.activePageIndex(), 8);
    EXPECT_NE(pageText(tab, 8).find("Page text 10"), std::string::npos);
    EXPECT_EQ(textOf("pageHeader"), "Active Page (9 of 10)");

    click("deleteButton");
    waitIdle();
    EXPECT_EQ(tab.pageCount(), 9);
    // The message counts from 1: the deleted page had index 8.
    EXPECT_EQ(toast(), "Deleted page 9.");
}

TEST_F(InspectorPaneTest, OrganizePaneOnOnePageAndOnALockedDocument)
{
    auto& single = open(writePdf("one.pdf", {"Only"}));
    showPane("OrganizeInspectorView");
    EXPECT_EQ(textOf("pageHeader"), "Active Page (1 of 1)");
    // The only page can be neither deleted nor moved, while actions that keep it in place or copy
    // it stay available.
    EXPECT_FALSE(enabled("deleteButton"));
    EXPECT_FALSE(enabled("moveUpButton"));
    EXPECT_FALSE(enabled("moveDownButton"));
    EXPECT_TRUE(enabled("rotateLeftButton"));
    EXPECT_TRUE(enabled("rotateRightButton"));
    EXPECT_TRUE(enabled("mergeButton"));
    EXPECT_TRUE(enabled("splitButton"));
    EXPECT_TRUE(enabled("exportButton"));
    (void)single;

    // The pane is not shown again: the one already on screen has to switch to the newly active
    // document.
    open(encrypted(writePdf("plain.pdf", pageTexts(3)), "locked.pdf"));
    ASSERT_TRUE(active().isLocked());
    // Without the password the pages are unknown: no "1 of 0".
    EXPECT_EQ(textOf("pageHeader"), "Active Page (locked)");
    turkish();
    EXPECT_EQ(textOf("pageHeader"), "Aktif Sayfa (kilitli)");
    english();
    for (const char* name :
         {"deleteButton", "mergeButton", "splitButton", "exportButton", "moveUpButton", "moveDownButton"})
        EXPECT_FALSE(enabled(name)) << name;
    // Locking does not disable rotation, and creating a PDF from images doesn't depend on the open
    // document.
    EXPECT_TRUE(enabled("rotateLeftButton"));
    EXPECT_TRUE(enabled("createButton"));
}

TEST_F(InspectorPaneTest, OrganizePaneSplitsTheRangeAsTypedAndMerges)
{
    auto& tab = open(writePdf("report.pdf", pageTexts(5)));
    showPane("OrganizeInspectorView");
    EXPECT_EQ(textOf("rangeField"), "1-3");
    type("rangeField", "   ");
    // The model keeps the text exactly as typed; trimming only decides whether the button is
    // enabled.
    EXPECT_EQ(model->pages().splitRangeText(), "   ");
    EXPECT_FALSE(enabled("splitButton")) << "spaces only";
    model->pages().setSplitRangeText("\t \t");
    EXPECT_FALSE(enabled("splitButton")) << "tabs and spaces only";
    model->pages().setSplitRangeText("3\n");
    EXPECT_TRUE(enabled("splitButton")) << "line breaks are not trimmed";
    type("rangeField", " 2-4 ");
    ASSERT_TRUE(enabled("splitButton"));
    click("splitButton");
    // The extract opens as the active tab, so active() now means the new document. The range 2-4
    // covers pages 2, 3 and 4, hence three pages.
    ASSERT_EQ(model->tabs().size(), 2u);
    EXPECT_EQ(active().title(), "report ( 2-4 )") << "the range is passed with its spaces";
    EXPECT_EQ(active().pageCount(), 3);
    EXPECT_EQ(toast(), "Extracted 3 pages to new tab.");

    // The split left the extract active. Going back to the source makes the merge add to its 5
    // pages, giving 5 + 2 = 7.
    model->selectTab(tab.id());
    settle(10);
    // The answer is queued before the click, because the click is what asks for the files.
    dialogs->answerFiles({writePdf("more.pdf", {"More 1", "More 2"})});
    click("mergeButton");
    EXPECT_EQ(dialogs->requests().back().panel, "pickPDFs");
    EXPECT_EQ(tab.pageCount(), 7);
    EXPECT_EQ(toast(), "Merged into 7 pages.");
}

TEST_F(InspectorPaneTest, OrganizePaneExportsImagesAndHoldsDocumentChangesWhileAJobRuns)
{
    auto& tab = open(writePdf("pics.pdf", pageTexts(2)));
    showPane("OrganizeInspectorView");
    EXPECT_EQ(textOf("exportDPIValue"), "150");
    EXPECT_EQ(textOf("format-png"), "PNG (Lossless)");
    turkish();
    EXPECT_EQ(textOf("format-jpeg"), "JPEG (Compact)") << "format names are fixed";
    EXPECT_EQ(textOf("exportButton"), "Tüm Sayfaları Görsel Aktar…");
    english();
    click("format-jpeg");
    EXPECT_EQ(model->pages().exportFormatText(), "jpeg");

    // While a job runs every control whose change the job's result would
    // overwrite is disabled; creating a new PDF from images is not. Qt's own
    // pool, whose threads its painting borrows and waits for, is down to one
    // thread meanwhile, as on a one-core machine: the held job must not take
    // it, or the window draws no frame until the job ends.
    QThreadPool& qtPool = *QThreadPool::globalInstance();
    // Remembered so that the pool, which the whole process shares, gets its old size back
    // afterwards.
    const int qtThreads = qtPool.maxThreadCount();
    qtPool.setMaxThreadCount(1);
    // The job blocks until count_down() and holds the latch by reference, so the latch must
    // outlive it. Keep to EXPECT until waitIdle() has returned: a failed ASSERT would leave the
    // test while the job still waits.
    std::latch release(1);
    model->runBackgroundWork("Holding", [&release] {
        release.wait();
        return VORUdovarViewModel::JobInstall{};
    });
    // On the second of two pages moving up would normally be possible, so its being disabled can
    // only come from the running job. Moving down is off on the last page anyway.
    model->goToPage(1);
    settle(10);
    for (const char* name : {"rotateLeftButton", "rotateRightButton", "moveUpButton", "moveDownButton", "deleteButton",
                             "mergeButton", "splitButton", "exportButton"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("createButton"));
    // An unchanged revision shows that the click on the disabled button left the document alone.
    int revision = tab.revision();
    click("rotateRightButton");
    EXPECT_EQ(tab.revision(), revision);
    qtPool.setMaxThreadCount(qtThreads);
    // Lets the job finish; only after waitIdle() may the controls be expected back.
    release.count_down();
    waitIdle();
    settle(10);
    EXPECT_TRUE(enabled("rotateRightButton"));

    // The folder exists before the export and is queued as the dialog's answer before the click
    // that asks for it.
    auto folder = dir / "out";
    fs::create_directories(folder);
    dialogs->answerFile(folder);
    click("exportButton");
    waitIdle();
    settle(10);
    EXPECT_EQ(toast(), "Exported 2 jpg files.");
    int jpegs = 0;
    // The comparison adds 1 for a match and 0 otherwise. The format is called "jpeg", but its
    // files end in ".jpg".
    for (const auto& entry : fs::directory_iterator(folder))
        jpegs += entry.path().extension() == ".jpg";
    EXPECT_EQ(jpegs, 2);

    dialogs->answerFiles({fixturePath("images/rgba.png"), fixturePath("images/gray.jpg")});
    click("createButton");
    EXPECT_EQ(active().title(), "Images PDF");
    // Each image becomes a page of its own.
    EXPECT_EQ(active().pageCount(), 2);
}

TEST_F(InspectorPaneTest, OrganizePaneResolutionSliderMovesInWholeStops)
{
    open(writePdf("dpi.pdf", {"x"}));
    showPane("OrganizeInspectorView");
    auto* slider = item("exportDPISlider");
    ASSERT_NE(slider, nullptr);
    // The slider is dragged from its current handle position, so each call continues from where
    // the last one ended.
    auto clickAt = [&](double fraction) { drag(slider, fraction); };
    clickAt(0.999);
    EXPECT_EQ(model->pages().exportDPI(), 300);
    EXPECT_EQ(textOf("exportDPIValue"), "300");
    clickAt(0.001);
    EXPECT_EQ(model->pages().exportDPI(), 72);
    // The middle of 72 to 300 is 186, which is 72 + 19 * 6. Rounding to mouse pixels may land on a
    // neighbouring stop, so only the step and the range are checked.
    clickAt(0.5);
    double dpi = model->pages().exportDPI();
    EXPECT_EQ(std::fmod(dpi - 72, 6), 0) << dpi;
    EXPECT_GE(dpi, 72);
    EXPECT_LE(dpi, 300);
}

TEST(OrganizeInspectorStateTest, ExportResolutionStops)
{
    // Stops lie 6 apart from 72 up to 300, and the nearest one wins: 74.9 is 2.9 above 72 and
    // falls back, while 75.1 is 3.1 above and goes on to 78. Values outside the range take the
    // nearer end, and NaN gives 72.
    struct Case {
        double raw, stop;
    } cases[] = {{72, 72}, {74.9, 72}, {75.1, 78}, {150, 150}, {299, 300}, {400, 300}, {10, 72}, {NAN, 72}};
    for (auto c : cases)
        EXPECT_EQ(OrganizeInspectorState::exportDPIValue(c.raw), c.stop) << c.raw;
}
