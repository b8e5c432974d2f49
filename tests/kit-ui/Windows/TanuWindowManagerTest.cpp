#include "kit-ui/TanuKitUi.h"
#include "kit-ui/Windows/TanuAppActivationDelegate.h"
#include "kit-ui/Windows/TanuDraggableFloatingPanel.h"
#include "kit-ui/Windows/WindowManagerSupport.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tanu::kit::ui;

// Real windows of a real window manager (window-manager-check.sh).
using tanu::test::underWindowManager;
using tanu::test::waitFor;
using tanu::test::xdotool;
using tanu::test::xy;

TEST(TanuWindowManagerTest, LaunchFrontsTheMinimisedMainWindowNotThePanel)
{
    if (!underWindowManager())
        GTEST_SKIP() << "needs Xvfb with a window manager (window-manager-check.sh)";
    QQuickWindow main;
    main.setTitle(QStringLiteral("Studio"));
    main.setGeometry(100, 100, 500, 300);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QQuickWindow panel;
    panel.setFlags(Qt::Tool | Qt::FramelessWindowHint);
    panel.setGeometry(700, 100, 200, 100);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    main.showMinimized();
    ASSERT_TRUE(waitFor([&] { return !main.isExposed(); })) << "the window manager iconified it";

    TanuAppActivationDelegate delegate;
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(waitFor([&] { return main.isExposed() && QGuiApplication::focusWindow() == &main; }))
        << "restored and given the keyboard";
    EXPECT_FALSE(main.windowStates().testFlag(Qt::WindowMinimized));
    EXPECT_EQ(xdotool({QStringLiteral("getactivewindow")}).toULongLong(), main.winId())
        << "the window manager's active window";

    // A reopen with the window shown fronts it again after another window took the focus.
    panel.requestActivate();
    waitFor([&] { return QGuiApplication::focusWindow() == &panel; }, 2000);
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(TanuAppActivationDelegate::hasVisibleWindows()));
    EXPECT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == &main; }));
}

TEST(TanuWindowManagerTest, ThePanelFollowsTheRealPointerAndItsButtonDoesNotFire)
{
    if (!underWindowManager())
        GTEST_SKIP() << "needs Xvfb with a window manager (window-manager-check.sh)";
    QQmlEngine engine;
    TanuKitUi::initialize(engine);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import QtQuick.Controls
        Rectangle {
            width: 240; height: 120; color: "#302a50"
            property int clicks: 0
            Button { x: 10; y: 10; width: 100; height: 50; text: "Go"; onClicked: parent.clicks++ }
        })",
                      QUrl());
    std::unique_ptr<QObject> content(component.create());
    ASSERT_TRUE(content) << component.errorString().toStdString();
    TanuDraggableFloatingPanel panel;
    qobject_cast<QQuickItem*>(content.get())->setParentItem(panel.contentItem());
    panel.setGeometry(400, 300, 240, 120);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy ended(&panel, &TanuDraggableFloatingPanel::dragEnded);
    // Where the window manager put it.
    waitFor([&] { return panel.position() != QPoint(0, 0); }, 1000);
    QTest::qWait(200);
    const QPoint start = panel.position();
    const QPoint onButton = start + QPoint(40, 30);

    xdotool(QStringList{"mousemove"} + xy(onButton));
    xdotool({"mousedown", "1"});
    QTest::qWait(100);
    xdotool(QStringList{"mousemove"} + xy(onButton + QPoint(10, 5)));
    QTest::qWait(100);
    xdotool(QStringList{"mousemove"} + xy(onButton + QPoint(60, 40)));
    QTest::qWait(100);
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(waitFor([&] { return ended.count() == 1; })) << "the drag ended";
    EXPECT_TRUE(waitFor([&] { return panel.position() == start + QPoint(60, 40); }))
        << panel.position().x() << "," << panel.position().y();
    QTest::qWait(200);
    EXPECT_EQ(content->property("clicks").toInt(), 0) << "a press that became a drag is no click";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A plain click on the moved button still clicks.
    xdotool(QStringList{"mousemove"} + xy(panel.position() + QPoint(40, 30)));
    xdotool({"click", "1"});
    EXPECT_TRUE(waitFor([&] { return content->property("clicks").toInt() == 1; }));
}
