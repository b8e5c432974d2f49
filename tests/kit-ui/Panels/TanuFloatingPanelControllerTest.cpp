/*
 * Takes real panel windows through showing, hiding, toggling, Escape and loss of focus, checking
 * visibility together with the number of dismissed signals. The signal count adds up within a
 * test, so each expected number includes the earlier dismissals. The panel window does not exist
 * until the first show, which is why panel() is used only after it.
 */
#include "kit-ui/Panels/TanuFloatingPanelController.h"
#include "kit-ui/TanuKitUi.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using tanu::kit::ui::TanuFloatingPanelController;

namespace {
// Runs the event loop until the condition holds or about 3 seconds have passed. Window changes
// arrive as events, so checking without processing them would never see a change. The condition is
// asked once more at the end, so one met during the last pass still counts.
bool waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}
} // namespace

TEST(TanuFloatingPanelControllerTest, ShowHideToggleEscapeAndFreshContent)
{
    QQmlEngine engine;
    tanu::kit::ui::TanuKitUi::initialize(engine);
    QQmlComponent content(&engine);
    // The rectangle sets no size of its own, so the width of 200 checked later must come from the
    // controller.
    content.setData("import QtQuick\nRectangle { color: \"steelblue\"; objectName: \"panelContent\" }", QUrl());
    ASSERT_TRUE(content.isReady()) << content.errorString().toStdString();

    TanuFloatingPanelController controller;
    controller.setSize({200, 120});
    controller.setContent(&content);
    QSignalSpy dismissals(&controller, &TanuFloatingPanelController::dismissed);

    EXPECT_FALSE(controller.isVisible());
    controller.hide();
    EXPECT_EQ(dismissals.count(), 1) << "hide before any show still reports";
    EXPECT_EQ(controller.panel(), nullptr) << "and makes no panel";

    controller.show(false, QRectF(100, 200, 50, 20));
    ASSERT_NE(controller.panel(), nullptr);
    EXPECT_TRUE(controller.isVisible());
    // The anchor's bottom edge is at 200 + 20 = 220, and a panel 120 high that ends there has its
    // top at 100.
    EXPECT_EQ(controller.panel()->position(), QPoint(100, 200 + 20 - 120)) << "lower-left corners meet";
    EXPECT_EQ(controller.panel()->size(), QSize(200, 120));
    auto* first = controller.panel()->contentItem()->findChild<QQuickItem*>("panelContent");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 200);
    EXPECT_TRUE(controller.panel()->flags() & Qt::FramelessWindowHint);

    // The same call hides a visible panel and shows a hidden one.
    controller.toggle(true);
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(dismissals.count(), 2);
    controller.toggle(true);
    EXPECT_TRUE(controller.isVisible());
    // Centred on the screen: 40 points above the middle of its available area.
    const QRect v = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(controller.panel()->x(), v.x() + (v.width() - 200) / 2);
    // 60 is half the panel's height and 40 the lift: an available area from 0 to 1080 would give
    // 540 - 60 - 40 = 440.
    EXPECT_EQ(controller.panel()->y(), int(std::lround(v.y() + v.height() / 2.0 - 60 - 40)));
    QCoreApplication::processEvents();
    int shownContent = 0;
    for (QQuickItem* child : controller.panel()->contentItem()->childItems())
        shownContent += child->objectName() == QLatin1String("panelContent");
    EXPECT_EQ(shownContent, 1) << "each show replaces the content";

    QTest::keyClick(controller.panel(), Qt::Key_Escape);
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(dismissals.count(), 3);
}

TEST(TanuFloatingPanelControllerTest, AnotherWindowTakingTheFocusDismissesWhenAsked)
{
    // The second pass is the control: the same change of focus must leave the panel open and send
    // no signal.
    for (const bool dismissOnResign : {true, false}) {
        TanuFloatingPanelController controller;
        controller.setSize({150, 100});
        controller.setDismissOnResignKey(dismissOnResign);
        QSignalSpy dismissals(&controller, &TanuFloatingPanelController::dismissed);
        controller.show(true);
        // The panel has to be active first, or it would have no focus to lose.
        ASSERT_TRUE(waitFor([&] { return controller.panel()->isActive(); })) << "the panel takes the keyboard";
        QWindow other;
        other.resize(100, 100);
        other.show();
        other.requestActivate();
        ASSERT_TRUE(waitFor([&] { return other.isActive(); }));
        // Handles events still queued after the activation. With the option off there is no change
        // to wait for, so a late dismissal would otherwise go unnoticed.
        QCoreApplication::processEvents();
        EXPECT_EQ(controller.isVisible(), !dismissOnResign) << dismissOnResign;
        EXPECT_EQ(dismissals.count(), dismissOnResign ? 1 : 0);
    }
}
