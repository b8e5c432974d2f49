// The locked-document panel over a real protected file.
#include "app/Views/StudioViewTest.h"

using namespace tanu::studio::test;

// Runs the panel through three attempts on one file: an empty field, a wrong password, then the
// right one. After each, the lock state is checked, and after the two typed ones also that the
// password text is gone from the model.
TEST_F(StudioViewTest, LockedPanelUnlocksWithTheFieldEmptiedEveryTime)
{
    model->openURLs({encrypted(writePdf("plain.pdf", {"Secret"}), "locked.pdf")});
    waitIdle();
    ASSERT_TRUE(active().isLocked());
    window();
    ASSERT_TRUE(shown("lockedPanel"));
    EXPECT_FALSE(shown("canvas"));
    EXPECT_FALSE(read("unlockButton", "enabled").toBool()) << "disabled while the field is empty";

    // Return in the empty field still tries, and fails.
    auto* field = find("passwordField");
    field->forceActiveFocus();
    QTest::keyClick(field->window(), Qt::Key_Return);
    waitIdle();
    EXPECT_EQ(toast(), "Incorrect password.");
    EXPECT_TRUE(active().isLocked());

    type(field->window(), "wrong");
    settle();
    // Typing reaches the model at once, and that text is what enables the button.
    EXPECT_EQ(model->tools().unlockPasswordInputText(), "wrong");
    EXPECT_TRUE(read("unlockButton", "enabled").toBool());
    click(find("unlockButton"));
    EXPECT_TRUE(active().isLocked());
    // The model and the visible field are checked separately, since either could keep the rejected
    // text.
    EXPECT_EQ(model->tools().unlockPasswordInputText(), "");
    EXPECT_EQ(text("passwordField"), "");

    // The click may have moved the focus, so it is set again. Typing adds to what is there, so
    // "user" only unlocks because the failed attempt emptied the field.
    field->forceActiveFocus();
    type(field->window(), "user");
    click(find("unlockButton"));
    waitIdle();
    settle();
    EXPECT_FALSE(active().isLocked());
    EXPECT_EQ(model->tools().unlockPasswordInputText(), "");
    EXPECT_FALSE(shown("lockedPanel"));
    EXPECT_TRUE(shown("canvas"));
}
