// The studio's window as the program loads it, over a real model.
#include "app/Views/StudioViewTest.h"

#include <QQmlProperty>

using namespace tanu::studio::test;

// The pointer checks use ASSERT so that a null item ends the test before it is dereferenced. The
// canvas is looked up once, while no tab exists, and that same item is checked again after the
// document opens.
TEST_F(StudioViewTest, WindowLoadsEmptyAndShowsAnOpenedDocument)
{
    QQuickWindow* w = window();
    ASSERT_NE(w, nullptr);
    auto* canvas = find("canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->isVisible()) << "no canvas without a tab";

    auto file = writePdf("two.pdf", {"First page", "Second page"});
    model->openURLs({file});
    waitIdle();
    settle(200);
    ASSERT_NE(model->activeTab(), nullptr);
    auto* zoom = find("zoomPercent");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(QQmlProperty::read(zoom, "text").toString(), "100%");
    EXPECT_TRUE(canvas->isVisible());
}
