// The diff pane over a real model on real files.
#include "app/Views/Inspector/DiffInspectorState.h"
#include "app/Views/InspectorPaneTest.h"

#include <fmt/format.h>

#include <latch>

using namespace tanu;
using namespace tanu::studio;
using namespace tanu::studio::test;
using tanu::app::DiffInspectorState;

namespace {

// Drives the diff pane by clicks, then checks the tab's report, the shown texts and the rows that
// a separately built state object derives from the same model. One test compares an opened
// document with a picked file. The other compares with an open tab, then holds a job and opens a
// locked document. Comparisons run as background work, so results are read only after a wait. The
// helper turns lists of text lines into the page content from which the fixture PDFs are written.
TestDocument lines(const std::vector<std::vector<std::string>>& pages)
{
    TestDocument doc;
    for (const auto& page : pages) {
        TestPage p;
        // TL sets a leading of 14 units, which each T* uses to move down one line; without it the
        // lines would print on top of each other.
        std::string content = "BT /F1 12 Tf 72 700 Td 14 TL";
        for (const auto& line : page)
            content += " " + pdfLiteral(line) + " Tj T*";
        p.content = content + " ET";
        doc.pages.push_back(p);
    }
    return doc;
}

} // namespace

TEST_F(InspectorPaneTest, DiffPaneComparesWithAFileAndListsThePages)
{
    // On page 1 one line is replaced and one added, which gives the +2 / -1 checked below. Page 2
    // is the same on both sides and page 3 exists only on the right.
    auto left = writePdf("v1.pdf", lines({{"Same first", "Old clause"}, {"Unchanged page"}}));
    auto right =
        writePdf("v2.pdf", lines({{"Same first", "New clause", "Extra clause"}, {"Unchanged page"}, {"Annex"}}));
    auto& tab = open(left);
    showPane("DiffInspectorView");
    EXPECT_FALSE(shown("summaryCard"));
    EXPECT_FALSE(shown("compareTabButton")) << "one tab: no menu";
    EXPECT_EQ(textOf("compareFileButton"), "Compare with PDF File…");

    dialogs->answerFile(right);
    click("compareFileButton");
    EXPECT_EQ(dialogs->requests().back().panel, "pickPDFs");
    // The comparison starts once the answer reaches the model: wait for its
    // report, not only for the jobs that are already running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.diffReport().has_value(); }, 60000)) << toast();
    waitIdle();
    settle(20);
    const auto& report = *tab.diffReport();
    // Expected totals come from the report itself, so this checks that the toast agrees with it;
    // the fixed figures are checked per page further down.
    EXPECT_EQ(toast(), fmt::format("Diff complete: +{} / -{} lines.", report.totalAdded(), report.totalRemoved()));
    EXPECT_TRUE(shown("summaryCard"));
    EXPECT_EQ(textOf("targetLine"), "vs v2.pdf");
    EXPECT_EQ(textOf("addedBadge"), fmt::format("+{}", report.totalAdded()));
    EXPECT_EQ(textOf("removedBadge"), fmt::format("-{}", report.totalRemoved()));
    EXPECT_EQ(textOf("changedBadge"), fmt::format("{} pg changed", report.changedPageCount()));
    turkish();
    EXPECT_EQ(textOf("targetLine"), "karşılaştırılan: v2.pdf");
    EXPECT_EQ(textOf("changedBadge"), fmt::format("{} sayfa fark", report.changedPageCount()));
    english();

    DiffInspectorState pane;
    pane.setModel(model.get());
    auto pages = pane.pages();
    // The list runs to the longer document, so the page missing on the left has a row too.
    ASSERT_EQ(pages.size(), 3);
    auto page0 = pages[0].toMap(), page1 = pages[1].toMap(), page2 = pages[2].toMap();
    EXPECT_EQ(page0["pageText"].toString().toStdString(), "Page 1");
    EXPECT_EQ(page0["statusText"].toString().toStdString(), "+2 / -1");
    EXPECT_EQ(page1["statusText"].toString().toStdString(), "Identical");
    // Despite its name this holds the lines of every kind, hence the test on the kind below.
    auto removed = page0["lines"].toList();
    // Without this flag the loop would also pass when no line is marked as removed.
    bool sawMinus = false;
    for (const auto& line : removed) {
        auto m = line.toMap();
        if (m["kind"] == "removed") {
            EXPECT_EQ(m["prefix"].toString(), QString(QChar(0x2212))) << "a minus sign, not a hyphen";
            sawMinus = true;
        }
    }
    EXPECT_TRUE(sawMinus);
    EXPECT_TRUE(shown("pageCard-1")) << "unchanged pages are listed with the toggle off";

    // Only the changes: the identical page goes, the counts stay.
    click("changedOnlyToggle");
    // The filter is kept in the model's tools, so the separate pane object above follows the click
    // as well.
    EXPECT_TRUE(model->tools().showChangedDiffLinesOnly());
    settle(10);
    EXPECT_FALSE(shown("pageCard-1"));
    EXPECT_TRUE(shown("pageCard-0"));
    for (const auto& line : pane.pages()[0].toMap()["lines"].toList())
        EXPECT_NE(line.toMap()["kind"], "unchanged");
    EXPECT_EQ(textOf("addedBadge"), fmt::format("+{}", report.totalAdded()));

    // A page only the other side has: its label goes to the last page there is.
    click("pageLabel-2");
    EXPECT_EQ(tab.activePageIndex(), 1);
}

TEST_F(InspectorPaneTest, DiffPaneComparesWithOtherTabsAndRespectsJobsAndLocks)
{
    auto& first = open(writePdf("Alpha.pdf", {"alpha text"}));
    open(writePdf("Beta.pdf", {"beta text"}));
    open(writePdf("Gamma.pdf", {"gamma text"}));
    // The tab opened last is not the one to compare from, so the first is selected again; Beta and
    // Gamma are then the others.
    model->selectTab(first.id());
    showPane("DiffInspectorView");
    ASSERT_TRUE(shown("compareTabButton"));
    DiffInspectorState pane;
    pane.setModel(model.get());
    auto others = pane.otherTabs();
    ASSERT_EQ(others.size(), 2);
    EXPECT_EQ(others[0].toMap()["title"].toString(), "Beta");
    EXPECT_EQ(others[1].toMap()["title"].toString(), "Gamma");
    turkish();
    EXPECT_EQ(textOf("compareTabButton"), "Açık Sekme ile Karşılaştır…");
    english();

    click("compareTabButton");
    settle(100);
    // Menu entries are named after the tab's id, which is known only at run time.
    QString gammaID = others[1].toMap()["id"].toString();
    ASSERT_TRUE(shown("compareTab-" + gammaID));
    click("compareTab-" + gammaID);
    waitIdle();
    settle(10);
    ASSERT_TRUE(first.diffReport());
    EXPECT_EQ(first.diffTargetTitle().value_or(""), "Gamma");
    EXPECT_EQ(textOf("targetLine"), "vs Gamma");

    {
        // The job blocks on the latch, so it cannot end before the checks. The count down has to
        // come before the wait for idle, and that wait before the block ends, since the job holds
        // the latch by reference.
        std::latch release(1);
        model->runBackgroundWork("Holding", [&release] {
            release.wait();
            return VORUdovarViewModel::JobInstall{};
        });
        settle(10);
        EXPECT_FALSE(enabled("compareFileButton"));
        EXPECT_TRUE(enabled("compareTabButton"));
        release.count_down();
        waitIdle();
    }
    open(encrypted(writePdf("plain.pdf", {"x"}), "locked.pdf"));
    EXPECT_FALSE(enabled("compareFileButton"));
    EXPECT_TRUE(enabled("compareTabButton")) << "the menu still opens";
    EXPECT_FALSE(shown("summaryCard")) << "each tab shows its own report";
}
