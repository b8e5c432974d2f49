// The tab strip over a real model: state marks, page counts, selecting and
// closing with the unsaved-changes question.
#include "app/Views/StudioViewTest.h"

using namespace tanu::studio::test;

namespace {
class TabStripTest : public StudioViewTest {
  protected:
    // The named child of the chip of the tab titled `title`.
    QQuickItem* inChip(const QString& title, const QString& name) const
    {
        auto* chip = find("tabChip-" + title);
        return chip ? findItem(chip, name) : nullptr;
    }
    bool shownInChip(const QString& title, const QString& name) const
    {
        auto* item = inChip(title, name);
        return item && item->isVisible();
    }
};
} // namespace

TEST_F(TabStripTest, ChipsShowPageCountLockAndUnsavedMarks)
{
    std::vector<std::string> twelve(12, "Page");
    auto plain = writePdf("twelve.pdf", twelve);
    model->openURLs({plain, encrypted(writePdf("secret.pdf", {"Secret"}), "locked.pdf")});
    waitIdle();
    show("TabStrip {}", 900, 40);

    EXPECT_EQ(QQmlProperty::read(inChip("twelve", "pageCount"), "text").toString(), "12p");
    EXPECT_FALSE(shownInChip("twelve", "lockMark"));
    EXPECT_FALSE(shownInChip("twelve", "unsavedDot"));
    EXPECT_TRUE(shownInChip("locked", "lockMark"));
    EXPECT_FALSE(shownInChip("locked", "unsavedDot"));
    EXPECT_TRUE(read("tabChip-locked", "active").toBool()) << "the last opened tab is active";

    click(find("tabChip-twelve"));
    EXPECT_EQ(active().titleText(), "twelve");
    EXPECT_TRUE(read("tabChip-twelve", "active").toBool());
    EXPECT_FALSE(read("tabChip-locked", "active").toBool());

    // A rotation makes the tab dirty: the dot shows.
    model->rotatePage(0, 90);
    waitIdle();
    settle();
    EXPECT_TRUE(shownInChip("twelve", "unsavedDot"));
}

TEST_F(TabStripTest, ClosingAnUnsavedTabAsksFirst)
{
    model->openURLs({writePdf("one.pdf", {"One"}), writePdf("two.pdf", {"Two"})});
    waitIdle();
    show("TabStrip {}", 900, 40);
    model->rotatePage(0, 90); // "two" is active and now unsaved
    waitIdle();
    settle();

    dialogs->answerQuestion(false);
    click(inChip("two", "closeTab"));
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests().back().panel, "confirmDiscard");
    EXPECT_EQ(model->tabs().size(), 2u) << "answering no keeps the tab";

    dialogs->answerQuestion(true);
    click(inChip("two", "closeTab"));
    ASSERT_EQ(model->tabs().size(), 1u);
    EXPECT_EQ(active().titleText(), "one");
    settle();
    EXPECT_TRUE(read("tabChip-one", "active").toBool());

    // A saved tab closes without a question.
    click(inChip("one", "closeTab"));
    EXPECT_TRUE(model->tabs().empty());
    EXPECT_EQ(dialogs->requests().size(), 2u);
}
