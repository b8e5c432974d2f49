// The toolbar's find field: typing, Return and the focus token.
#include "app/Views/StudioViewTest.h"

using namespace tanu::studio::test;

TEST_F(StudioViewTest, SearchFieldTakesTheFocusOncePerTokenAndSubmitsOnReturn)
{
    model->openURLs({writePdf("two.pdf", {"alpha beta", "beta"})});
    waitIdle();
    show("Column { StudioSearchField {} TextField { objectName: \"other\" } }", 400, 80);
    auto* field = find("searchField");
    auto* other = find("other");
    ASSERT_TRUE(field && other);
    EXPECT_FALSE(field->hasActiveFocus()) << "a new field does not take the focus for token 0";

    model->focusSearchBar();
    settle();
    EXPECT_TRUE(field->hasActiveFocus());

    // Typing mirrors the text and searches nothing; Return searches once.
    type(host.get(), "bet");
    settle();
    EXPECT_EQ(model->search().searchQueryText(), "bet");
    EXPECT_EQ(model->search().searchMatchCount(), 0);
    QTest::keyClick(host.get(), Qt::Key_Return);
    waitIdle();
    EXPECT_EQ(model->search().searchMatchCount(), 2);

    // The focus elsewhere stays there until the token changes again.
    other->forceActiveFocus();
    model->editing().setEditTextInputText("unrelated change");
    settle();
    EXPECT_FALSE(field->hasActiveFocus());
    model->focusSearchBar();
    settle();
    EXPECT_TRUE(field->hasActiveFocus());

    // Clearing from outside empties the field.
    model->clearSearch();
    settle();
    EXPECT_EQ(QQmlProperty::read(field, "text").toString(), "");
}

TEST_F(StudioViewTest, ASearchFieldMadeAfterFindActsOnTheTokenAtOnce)
{
    model->openURLs({writePdf("one.pdf", {"alpha"})});
    waitIdle();
    model->focusSearchBar();
    show("StudioSearchField {}", 200, 30);
    EXPECT_EQ(read("searchField", "lastFocusToken").toInt(), model->search().searchFocusToken());
}
