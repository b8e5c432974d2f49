/*
 * Tests the pieces of a window that draws its own title bar. Static functions for button metrics,
 * minimum sizes, double-click actions and resize edges are checked with plain numbers. Real
 * windows then show the results in use: button rectangles reported to the title bar become
 * metrics, and the metrics place the header content. The last test follows keyboard focus through
 * showing, activation and hiding, where the focus moves only after the window has become active,
 * so it waits on the event loop.
 */
#include "kit-ui/Windows/TanuUnifiedTitlebar.h"
#include "kit-ui/TanuKitUi.h"
#include "kit-ui/Windows/TanuDesktopWindowSizing.h"
#include "kit-ui/Windows/TanuInitialFocusSink.h"
#include "kit-ui/Windows/TanuUnifiedTitlebarMetrics.h"
#include "kit-ui/Windows/TanuWindowDragArea.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace tanu::kit::ui;
using M = TanuUnifiedTitlebarMetrics;

TEST(TanuUnifiedTitlebarTest, MetricsFromButtonGeometry)
{
    EXPECT_EQ(M{}, (M{93, 26, 33, 37, false})) << "before anything is measured";
    EXPECT_EQ(M::calculate(0, 0, 0, false, 16, 14), (M{93, 26, 23, 37, false})) << "no button measured";
    // The last argument is the gap added after the buttons, and sums are rounded up: 72.5 + 14 =
    // 86.5 gives 87, and 27.2 + 14 = 41.2 gives 42. Centre and bottom are kept as measured.
    EXPECT_EQ(M::calculate(72.5, 20, 27.2, false, 16, 14), (M{87, 20, 27.2, 42, false}));
    // With the flag set the measured buttons are ignored, and the first value is the fifth
    // argument, 16.
    EXPECT_EQ(M::calculate(72.5, 20, 27.2, true, 16, 14), (M{16, 26, 0, 16, true}));
}

TEST(TanuUnifiedTitlebarTest, MinimumSizeAndGrowingUpAndToTheRight)
{
    using S = TanuDesktopWindowSizing;
    using tanu::platform::Size;
    EXPECT_EQ(S::resolveMinimumSize(1200, 800, 1440, 875), (Size{1200, 800}));
    // The results fit the screen less 24 across and 40 down: 1024 - 24 = 1000 and 700 - 40 = 660.
    EXPECT_EQ(S::resolveMinimumSize(1200, 800, 1024, 700), (Size{1000, 660}));
    // Those margins would give 776 by 460 here, but the reduction stops at 880 by 520.
    EXPECT_EQ(S::resolveMinimumSize(1200, 800, 800, 500), (Size{880, 520})) << "larger than the screen";
    // That lower limit does not enlarge a smaller request: 600 by 400 fits and is kept.
    EXPECT_EQ(S::resolveMinimumSize(600, 400, 800, 500), (Size{600, 400}));
    // y up: the origin (lower-left corner) stays.
    EXPECT_EQ(S::expanded({100, 50, 900, 500}, {1000, 660}), (tanu::platform::Rect{100, 50, 1000, 660}));
    // Each axis grows on its own: the width of 1100 already exceeds 1000 and stays, while the
    // height goes from 500 to 660.
    EXPECT_EQ(S::expanded({100, 50, 1100, 500}, {1000, 660}), (tanu::platform::Rect{100, 50, 1100, 660}));

    // On a Qt window the bottom edge stays where it was: it grows upward.
    QWindow window;
    window.setGeometry(100, 300, 900, 500);
    const auto minimum = S::apply(window, 1000, 660, true);
    // apply() returns the minimum it settled on, which may be below 1000 by 660 on a small screen.
    // The exact geometry is therefore checked only when the request went through whole.
    EXPECT_EQ(window.minimumSize(), QSize(int(minimum.width), int(minimum.height)));
    if (minimum.width == 1000 && minimum.height == 660) {
        // Qt's y runs downward, so keeping the bottom at 800 moves the top to 800 - 660 = 140.
        EXPECT_EQ(window.geometry(), QRect(100, 300 + 500 - 660, 1000, 660));
    }
}

TEST(TanuUnifiedTitlebarTest, HeaderBarStartsRightOfTheWindowButtons)
{
    QQmlEngine engine;
    TanuKitUi::initialize(engine);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import TanuKit
        Window {
            id: root
            width: 700; height: 300; visible: true
            property alias titlebar: titlebar
            property alias header: header
            property alias buttons: buttons
            TanuUnifiedTitlebar { id: titlebar; window: root }
            TanuUnifiedHeaderBar {
                id: header
                width: parent.width
                titlebar: titlebar
                trailingPadding: 12
                verticalPadding: 8
                minHeight: 52
                Rectangle { objectName: "headerContent"; width: 40; height: 20 }
            }
            TanuWindowButtons { id: buttons; titlebar: titlebar; z: 2 }
        })",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* titlebar = qvariant_cast<TanuUnifiedTitlebar*>(root->property("titlebar"));
    auto* header = qvariant_cast<QQuickItem*>(root->property("header"));

    EXPECT_TRUE(window->flags() & Qt::FramelessWindowHint) << "the window draws its own decorations";
    // Buttons of 12 at x 20 with 8 between: right edge 72, centre 26, bottom 32.
    EXPECT_EQ(titlebar->metrics(), (M{86, 26, 32, 46, false}));
    auto* content = root->findChild<QQuickItem*>("headerContent");
    ASSERT_NE(content, nullptr);
    // x is the first metric, so the content clears the buttons; y is the vertical padding of 8.
    EXPECT_EQ(content->mapToScene(QPointF(0, 0)), QPointF(86, 8));
    // Content and padding need only 20 + 2 * 8 = 36, so the minimum height decides.
    EXPECT_EQ(header->height(), 52);
    // Below the z of 2 given to the window buttons, which keeps them on top of the header.
    EXPECT_EQ(header->z(), 1);

    QSignalSpy changes(titlebar, &TanuUnifiedTitlebar::metricsChanged);
    // The same three rectangles the buttons reported themselves; the last ends at 60 + 12 = 72.
    titlebar->reportButtons({QRectF(20, 20, 12, 12), QRectF(40, 20, 12, 12), QRectF(60, 20, 12, 12)});
    EXPECT_EQ(changes.count(), 0) << "an unchanged measurement publishes nothing";
    // An empty list counts as nothing measured and brings back the fallback values. The header
    // content follows to x 93 without being laid out by hand.
    titlebar->reportButtons({});
    EXPECT_EQ(titlebar->metrics(), (M{93, 26, 23, 37, false})) << "all buttons hidden";
    EXPECT_EQ(content->mapToScene(QPointF(0, 0)).x(), 93);
}

TEST(TanuUnifiedTitlebarTest, DoubleClickFollowsTheDesktopSetting)
{
    using A = TanuWindowDragArea::DoubleClickAction;
    EXPECT_EQ(TanuWindowDragArea::actionFor(std::nullopt), A::toggleMaximize) << "the desktop's default";
    EXPECT_EQ(TanuWindowDragArea::actionFor(QStringLiteral("toggle-maximize")), A::toggleMaximize);
    EXPECT_EQ(TanuWindowDragArea::actionFor(QStringLiteral("minimize")), A::minimize);
    EXPECT_EQ(TanuWindowDragArea::actionFor(QStringLiteral("none")), A::none);
    EXPECT_EQ(TanuWindowDragArea::actionFor(QStringLiteral("lower")), A::lower);
    // A value without an action of its own falls back to the same result as no setting.
    EXPECT_EQ(TanuWindowDragArea::actionFor(QStringLiteral("menu")), A::toggleMaximize);

    QQuickWindow window;
    window.resize(300, 200);
    TanuWindowDragArea area(window.contentItem());
    area.setSize({300, 40});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Replaces the source of the desktop setting, so the result does not depend on the machine.
    // "none" goes first because the minimise case changes the window's state.
    TanuWindowDragArea::setSettingReader([] { return std::optional<QString>("none"); });
    QTest::mouseDClick(&window, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_EQ(window.visibility(), QWindow::Windowed);
    TanuWindowDragArea::setSettingReader([] { return std::optional<QString>("minimize"); });
    QTest::mouseDClick(&window, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_TRUE(window.windowStates().testFlag(Qt::WindowMinimized));
    // The reader is static and would otherwise still be in force for later tests.
    TanuWindowDragArea::setSettingReader(nullptr);
}

TEST(TanuUnifiedTitlebarTest, EveryEdgeAndCornerResizes)
{
    const QSizeF size(400, 300);
    const Qt::WindowStates normal = Qt::WindowNoState;
    // Points are in window coordinates. Once a point lies on one edge, a neighbouring edge joins
    // in from farther away: at y 298, x 10 still gives the corner but x 13 only the bottom. x 400
    // equals the width and is already outside.
    struct Case {
        QPointF at;
        Qt::Edges edges;
    } cases[] = {
        {{200, 150}, {}},
        {{0, 150}, Qt::LeftEdge},
        {{399, 150}, Qt::RightEdge},
        {{200, 0}, Qt::TopEdge},
        {{200, 295}, Qt::BottomEdge},
        {{2, 2}, Qt::LeftEdge | Qt::TopEdge},
        {{10, 298}, Qt::LeftEdge | Qt::BottomEdge}, // on the bottom edge, near the corner
        {{397, 9}, Qt::RightEdge | Qt::TopEdge},
        {{390, 296}, Qt::RightEdge | Qt::BottomEdge},
        {{13, 298}, Qt::BottomEdge},
        {{400, 150}, {}}, // outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(TanuUnifiedTitlebar::resizeEdges(c.at, size, normal), c.edges) << c.at.x() << "," << c.at.y();
    // A maximised or full-screen window offers no edges, even at a point that resizes a normal
    // one.
    EXPECT_EQ(TanuUnifiedTitlebar::resizeEdges({0, 150}, size, Qt::WindowMaximized), Qt::Edges());
    EXPECT_EQ(TanuUnifiedTitlebar::resizeEdges({0, 150}, size, Qt::WindowFullScreen), Qt::Edges());
}

// A control that took the focus on its own gives it to the sink the first
// time the window is active in each showing; text keeps it; Tab goes on.
TEST(TanuUnifiedTitlebarTest, SpuriousInitialFocusGoesToTheSink)
{
    QQmlEngine engine;
    TanuKitUi::initialize(engine);
    // Builds a window with a title bar and the given controls. The component is local, but the
    // created window is returned to the caller, who owns it and must keep it while using its raw
    // pointer.
    auto load = [&](const char* control) {
        QQmlComponent component(&engine);
        component.setData(QByteArray(R"(
            import QtQuick
            import QtQuick.Controls
            import TanuKit
            Window {
                id: root
                width: 300; height: 200
                TanuUnifiedTitlebar { window: root }
                )") + control +
                              "\n}",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        EXPECT_TRUE(root) << component.errorString().toStdString();
        return root;
    };
    // Showing alone is not enough: the focus is handed over on activation, so this waits until the
    // window is active.
    auto showActive = [](QQuickWindow* window) {
        window->show();
        window->requestActivate();
        return QTest::qWaitForWindowActive(window);
    };
    // Gives "class:objectName", so a caller can look for the sink by its class and for a control
    // by the end of the string. It is empty when nothing has the focus.
    auto focusName = [](QQuickWindow* window) {
        QQuickItem* focus = window->activeFocusItem();
        return focus ? QString::fromLatin1(focus->metaObject()->className()) + ":" + focus->objectName() : QString();
    };
    auto settled = [&](QQuickWindow* window, const QString& name) {
        return QTest::qWaitFor([&] { return focusName(window).endsWith(name); }, 2000);
    };
    // A turn of the event loop after the work the activation queued.
    auto nextTurn = [] {
        bool done = false;
        QTimer::singleShot(0, [&] { done = true; });
        return QTest::qWaitFor([&] { return done; }, 2000);
    };

    auto buttonRoot = load(R"(Button { objectName: "go"; text: "Go"; focus: true }
                              Button { objectName: "next"; y: 60; text: "Next" })");
    auto* window = qobject_cast<QQuickWindow*>(buttonRoot.get());
    ASSERT_TRUE(showActive(window));
    // Polled, because the hand-over is queued by the activation and may come after it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusName(window).contains("TanuInitialFocusSink"); }, 2000))
        << focusName(window).toStdString();
    // The QML declares no sink, so the title bar must have added it, and only one.
    EXPECT_EQ(window->contentItem()->findChildren<TanuInitialFocusSink*>().size(), 1);
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_TRUE(settled(window, ":go")) << "Tab goes on to the first control: " << focusName(window).toStdString();

    // Active again while shown: the focus stays where the user put it.
    window->findChild<QQuickItem*>("next")->forceActiveFocus();
    // A second window takes the activation away, so the first can become active again without
    // having been hidden.
    QWindow other;
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // An unchanged focus cannot be waited for. Letting one turn of the event loop pass gives
    // queued work its chance to move the focus before the check.
    ASSERT_TRUE(nextTurn());
    EXPECT_TRUE(focusName(window).endsWith(":next")) << focusName(window).toStdString();

    // Shown anew: cleared again.
    window->hide();
    // Hiding ends the showing, so the next activation counts as the first again and the focus goes
    // back to the sink.
    ASSERT_TRUE(showActive(window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusName(window).contains("TanuInitialFocusSink"); }, 2000))
        << focusName(window).toStdString();

    auto fieldRoot = load(R"(TextField { objectName: "name"; focus: true })");
    auto* fieldWindow = qobject_cast<QQuickWindow*>(fieldRoot.get());
    ASSERT_TRUE(showActive(fieldWindow));
    // As above, the turn must pass first, or the check could succeed merely because it ran too
    // early.
    ASSERT_TRUE(nextTurn());
    EXPECT_TRUE(focusName(fieldWindow).endsWith(":name"))
        << "focus in text stays: " << focusName(fieldWindow).toStdString();
}
