#include "kit-ui/TanuKitUi.h"
#include "kit-ui/Windows/TanuAppActivationDelegate.h"
#include "kit-ui/Windows/TanuDraggableFloatingPanel.h"
#include "kit-ui/Windows/TanuUnifiedTitlebar.h"
#include "kit-ui/Windows/TanuWindowDragArea.h"
#include "kit-ui/Windows/WindowManagerSupport.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using namespace tanu::kit::ui;

// Real windows of a real window manager (window-manager-check.sh).
using tanu::test::shownAt;
using tanu::test::underWindowManager;
using tanu::test::waitFor;
using tanu::test::xdotool;
using tanu::test::xy;

TEST(TanuWindowManagerTest, LaunchFrontsTheMinimisedMainWindowNotThePanel)
{
    if (!underWindowManager())
        GTEST_SKIP() << "needs Xvfb with a window manager (window-manager-check.sh)";
    QQuickWindow main;
    ASSERT_TRUE(shownAt(main, "Studio", {100, 100, 500, 300}));
    QQuickWindow panel;
    panel.setFlags(Qt::Tool | Qt::FramelessWindowHint);
    ASSERT_TRUE(shownAt(panel, "", {700, 100, 200, 100}));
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
    ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == &panel; })) << "the panel took the keyboard";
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
            property alias pressed: go.pressed
            Button { id: go; x: 10; y: 10; width: 100; height: 50; text: "Go"; onClicked: parent.clicks++ }
        })",
                      QUrl());
    std::unique_ptr<QObject> content(component.create());
    ASSERT_TRUE(content) << component.errorString().toStdString();
    TanuDraggableFloatingPanel panel;
    qobject_cast<QQuickItem*>(content.get())->setParentItem(panel.contentItem());
    ASSERT_TRUE(shownAt(panel, "", {400, 300, 240, 120}));
    QSignalSpy began(&panel, &TanuDraggableFloatingPanel::dragBegan);
    QSignalSpy ended(&panel, &TanuDraggableFloatingPanel::dragEnded);
    const QPoint start = panel.position();
    const QPoint onButton = start + QPoint(40, 30);

    // The panel reads where the pointer is as it handles each event, so each
    // step waits until the panel has handled the one before.
    xdotool(QStringList{"mousemove"} + xy(onButton));
    xdotool({"mousedown", "1"});
    ASSERT_TRUE(waitFor([&] { return content->property("pressed").toBool(); })) << "the button saw the press";
    xdotool(QStringList{"mousemove"} + xy(onButton + QPoint(10, 5)));
    ASSERT_TRUE(waitFor([&] { return began.count() == 1; })) << "the drag began";
    xdotool(QStringList{"mousemove"} + xy(onButton + QPoint(60, 40)));
    EXPECT_TRUE(waitFor([&] { return panel.position() == start + QPoint(60, 40); }))
        << panel.position().x() << "," << panel.position().y();
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(waitFor([&] { return ended.count() == 1; })) << "the drag ended";
    QTest::qWait(200);
    EXPECT_EQ(content->property("clicks").toInt(), 0) << "a press that became a drag is no click";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A plain click on the moved button still clicks.
    xdotool(QStringList{"mousemove"} + xy(panel.position() + QPoint(40, 30)));
    xdotool({"click", "1"});
    EXPECT_TRUE(waitFor([&] { return content->property("clicks").toInt() == 1; }));
}

namespace {

// A styled window (the kit's titlebar, buttons and header bar), shown where
// the window manager placed it; none when it could not be shown.
std::unique_ptr<QObject> styledWindow(QQmlEngine& engine)
{
    TanuKitUi::initialize(engine);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import TanuKit
        Window {
            id: root
            x: 200; y: 150; width: 500; height: 320; visible: true
            title: "Styled"
            property alias titlebar: titlebar
            TanuUnifiedTitlebar { id: titlebar; window: root }
            TanuUnifiedHeaderBar { width: parent.width; titlebar: titlebar }
            TanuWindowButtons { titlebar: titlebar; z: 2 }
        })",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    EXPECT_TRUE(root) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window || !tanu::test::exposedAndPlaced(*window))
        return nullptr;
    return root;
}

} // namespace

// A window without the window manager's frame still resizes from its edges
// and corners, dragged with the real pointer.
TEST(TanuWindowManagerTest, AStyledWindowResizesFromItsEdgesAndCorners)
{
    if (!underWindowManager())
        GTEST_SKIP() << "needs Xvfb with a window manager (window-manager-check.sh)";
    QQmlEngine engine;
    auto root = styledWindow(engine);
    ASSERT_TRUE(root);
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    auto* titlebar = qvariant_cast<TanuUnifiedTitlebar*>(root->property("titlebar"));
    QSignalSpy started(titlebar, &TanuUnifiedTitlebar::resizeStarted);

    // Presses the edge point `from` (window coordinates) and drags it by `by`
    // in steps; true once the window followed: the dragged edges moved towards
    // the pointer, by no more than `by`, and the other edges stayed where they
    // were. The window manager takes the pointer when it reads the request, so
    // under load it may anchor the resize a step late: the edges then follow
    // by less than `by`, never by more, and never the wrong way.
    struct Edges {
        bool left, top, right, bottom;
    };
    auto drag = [&](QPoint from, QPoint by, Edges moving) {
        const int before = started.count();
        const QRect start = window->geometry();
        const QPoint press = start.topLeft() + from;
        xdotool(QStringList{"mousemove"} + xy(press));
        xdotool({"mousedown", "1"});
        if (!waitFor([&] { return started.count() == before + 1; }))
            return false;
        constexpr int steps = 5;
        for (int step = 1; step <= steps; ++step)
            xdotool(QStringList{"mousemove"} + xy(press + by * step / steps));
        auto follows = [&](int moved, bool dragged, int towards) {
            if (!dragged)
                return moved == 0;
            return towards > 0 ? moved > 0 && moved <= towards : moved < 0 && moved >= towards;
        };
        auto followed = [&] {
            const QRect r = window->geometry();
            return follows(r.left() - start.left(), moving.left, by.x()) &&
                   follows(r.top() - start.top(), moving.top, by.y()) &&
                   follows(r.right() - start.right(), moving.right, by.x()) &&
                   follows(r.bottom() - start.bottom(), moving.bottom, by.y());
        };
        const bool reached = waitFor(followed);
        xdotool({"mouseup", "1"});
        // The next drag starts from where the window manager left the window.
        QRect last = window->geometry();
        waitFor([&] {
            QTest::qWait(100);
            const QRect now = window->geometry();
            return std::exchange(last, now) == now;
        });
        return reached && followed();
    };

    EXPECT_TRUE(drag({window->width() - 2, window->height() / 2}, {80, 0}, {false, false, true, false}))
        << "the right edge";
    EXPECT_TRUE(drag({1, window->height() - 2}, {-40, 30}, {true, false, false, true})) << "the bottom-left corner";
    EXPECT_TRUE(drag({window->width() / 2, 1}, {0, -25}, {false, true, false, false})) << "the top edge";
}

// With no settings portal (plain X11 desktops), the desktop's own setting
// says what a double click on the header does.
TEST(TanuWindowManagerTest, ADoubleClickOnTheHeaderFollowsTheDesktopsSetting)
{
    if (!underWindowManager())
        GTEST_SKIP() << "needs Xvfb with a window manager (window-manager-check.sh)";
    QProcess set;
    set.start(QStringLiteral("gsettings"),
              {"set", "org.gnome.desktop.wm.preferences", "action-double-click-titlebar", "minimize"});
    ASSERT_TRUE(set.waitForFinished(10000) && set.exitCode() == 0) << set.readAllStandardError().toStdString();
    ASSERT_TRUE(waitFor([] { return TanuWindowDragArea::readSetting() == QStringLiteral("minimize"); }));

    QQmlEngine engine;
    auto root = styledWindow(engine);
    ASSERT_TRUE(root);
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    // Two clicks 60 ms apart are one double click however late a busy
    // machine lets xdotool send the second.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int interval = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(10000);
    // The header's empty middle.
    xdotool(QStringList{"mousemove"} + xy(window->position() + QPoint(300, 26)));
    xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
    EXPECT_TRUE(waitFor([&] { return window->windowStates().testFlag(Qt::WindowMinimized) || !window->isExposed(); }))
        << "minimised, as the setting says";
    hints->setMouseDoubleClickInterval(interval);

    QProcess reset;
    reset.start(QStringLiteral("gsettings"),
                {"reset", "org.gnome.desktop.wm.preferences", "action-double-click-titlebar"});
    reset.waitForFinished(10000);
}

// A later start of a program in a process of its own (run by the test below
// with the name it should find taken): it hands its file over and ends.
TEST(TanuWindowManagerTest, SecondStartOfAProgram)
{
    const std::string bus = qEnvironmentVariable("TANU_SECOND_START_BUS").toStdString();
    if (bus.empty())
        GTEST_SKIP() << "the second start of ASecondStartFrontsTheRunningWindowAndHandsOverItsFiles";
    TanuAppActivationDelegate second;
    ASSERT_FALSE(second.claimInstance(bus)) << "the first start owns the name";
    QStringList files;
    if (qEnvironmentVariableIsSet("TANU_SECOND_START_FILE"))
        files << qEnvironmentVariable("TANU_SECOND_START_FILE");
    EXPECT_TRUE(TanuAppActivationDelegate::handOverToRunningInstance(bus, files));
}

TEST(TanuWindowManagerTest, ASecondStartFrontsTheRunningWindowAndHandsOverItsFiles)
{
    if (!underWindowManager())
        GTEST_SKIP() << "needs Xvfb with a window manager (window-manager-check.sh)";
    const std::string bus = "com.tanuforge.KitSecondStart" + std::to_string(QCoreApplication::applicationPid());
    TanuAppActivationDelegate first;
    ASSERT_TRUE(first.claimInstance(bus));
    QSignalSpy opened(&first, &TanuAppActivationDelegate::openRequested);

    QQuickWindow main;
    ASSERT_TRUE(shownAt(main, "Studio", {100, 100, 500, 300}));
    QQuickWindow other;
    ASSERT_TRUE(shownAt(other, "Other", {150, 150, 500, 300}));

    auto startAgain = [&](const QString& file) {
        other.requestActivate();
        EXPECT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == &other; })) << "another window in front";
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TANU_SECOND_START_BUS"), QString::fromStdString(bus));
        if (!file.isEmpty())
            environment.insert(QStringLiteral("TANU_SECOND_START_FILE"), file);
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=TanuWindowManagerTest.SecondStartOfAProgram")});
        EXPECT_TRUE(waitFor([&] { return process.state() == QProcess::NotRunning; }));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
    };

    startAgain({});
    EXPECT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == &main; })) << "the running window in front";
    EXPECT_EQ(xdotool({QStringLiteral("getactivewindow")}).toULongLong(), main.winId());
    EXPECT_EQ(opened.count(), 0) << "no files";

    const QString file = QStringLiteral("/tmp/Quarterly report #2 (ç).pdf");
    startAgain(file);
    EXPECT_TRUE(waitFor([&] { return opened.count() == 1; }));
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toStringList(), QStringList{file});
    EXPECT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == &main; }));
}
