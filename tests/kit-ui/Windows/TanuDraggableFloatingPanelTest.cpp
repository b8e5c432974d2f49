/*
 * Simulates mouse and keyboard input on a draggable panel and on a tear-off handle, and checks
 * which signals, positions and cursors result. Both take the global pointer position from a
 * replaceable provider, so each test sets that position itself and sends Qt mouse events
 * separately. A press first counts as a potential drag; enough pointer movement turns it into a
 * real one, which then ends by release or is cancelled by Escape or hiding. The override cursor
 * belongs to the whole application, so the tests also check that it is gone afterwards.
 */
#include "kit-ui/Windows/TanuDraggableFloatingPanel.h"
#include "kit-ui/TanuKitUi.h"
#include "kit-ui/Windows/TanuTearOffDragRegion.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tanu::kit::ui;

namespace {

// Members are destroyed in reverse order, so the panel goes first and the engine outlives the item
// it created.
struct PanelFixture {
    QQmlEngine engine;
    std::unique_ptr<QObject> content;
    TanuDraggableFloatingPanel panel;
    // The pointer in screen coordinates, as the panel sees it through its provider.
    QPointF pointer{500, 500};
    QObject* button = nullptr;

    PanelFixture()
    {
        TanuKitUi::initialize(engine);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            Item {
                width: 300; height: 120
                property int clicks: 0
                Button { objectName: "button"; x: 0; y: 0; width: 100; height: 60; text: "Go"; onClicked: parent.clicks++ }
                TextField { objectName: "field"; x: 110; y: 0; width: 80; height: 40 }
                Slider { objectName: "slider"; x: 200; y: 0; width: 90; height: 40 }
                Rectangle { x: 110; y: 60; width: 80; height: 40; property bool tanuTracksOwnDrags: true
                            Rectangle { objectName: "inside"; width: 20; height: 20 } }
            })",
                          QUrl());
        // create() returns an item without a parent, which this fixture owns. The next line sets
        // only the visual parent, so the panel shows the item without owning it.
        content.reset(component.create());
        qobject_cast<QQuickItem*>(content.get())->setParentItem(panel.contentItem());
        panel.setGeometry(300, 300, 300, 120);
        // Captures this, so a fixture must stay where it was constructed.
        panel.screenMouseLocationProvider = [this] { return pointer; };
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    int clicks() const { return content->property("clicks").toInt(); }
    // Puts the pointer back to (500, 500), so every gesture starts from the same screen point
    // wherever the panel now is.
    void press(QPoint at)
    {
        pointer = QPointF(500, 500);
        QTest::mousePress(&panel, Qt::LeftButton, {}, at);
    }
    // The offset is counted from the press, not from the previous move. The first argument is only
    // the place in the window at which Qt delivers the event.
    void moveBy(QPoint at, QPointF offset)
    {
        pointer = QPointF(500, 500) + offset;
        QTest::mouseMove(&panel, at);
    }
};

} // namespace

TEST(TanuDraggableFloatingPanelTest, AClickStaysAClickAndADragNeverClicks)
{
    PanelFixture f;
    QSignalSpy began(&f.panel, &TanuDraggableFloatingPanel::dragBegan);
    QSignalSpy moved(&f.panel, &TanuDraggableFloatingPanel::dragMoved);
    QSignalSpy ended(&f.panel, &TanuDraggableFloatingPanel::dragEnded);
    QSignalSpy cancelled(&f.panel, &TanuDraggableFloatingPanel::dragCancelled);

    QTest::mouseClick(&f.panel, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(f.clicks(), 1);
    EXPECT_EQ(began.count() + moved.count() + ended.count(), 0);

    // Press forwarded to the button, 3 points of jitter, then 10 to the right and 6 down.
    f.press(QPoint(20, 20));
    EXPECT_TRUE(f.panel.isTrackingPotentialDrag());
    // 3 points stay below the drag threshold, so the panel does not move and the press could still
    // become a click.
    f.moveBy(QPoint(23, 20), QPointF(3, 0));
    EXPECT_FALSE(f.panel.isDragging());
    EXPECT_EQ(f.panel.position(), QPoint(300, 300));
    // The offset (10, 6), about 11.7 points long, passes the threshold. The panel lands at 300 +
    // 10, 300 + 6: the earlier jitter is not subtracted.
    f.moveBy(QPoint(30, 26), QPointF(10, 6));
    EXPECT_TRUE(f.panel.isDragging());
    EXPECT_EQ(f.panel.position(), QPoint(310, 306)) << "start plus the whole offset";
    ASSERT_EQ(began.count(), 1);
    ASSERT_EQ(moved.count(), 1);
    // The move that starts the drag emits both signals with the same, already moved frame.
    EXPECT_EQ(began.at(0).at(0).toRectF(), moved.at(0).at(0).toRectF());
    EXPECT_EQ(began.at(0).at(0).toRectF(), QRectF(310, 306, 300, 120));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
    // Again measured from the start: 300 + 25 and 300 - 4 give (325, 296), not a sum with the
    // previous move.
    f.moveBy(QPoint(40, 30), QPointF(25, -4));
    EXPECT_EQ(f.panel.position(), QPoint(325, 296));
    QTest::mouseRelease(&f.panel, Qt::LeftButton, {}, QPoint(40, 30));
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended.at(0).at(0).toPointF(), QPointF(325, 296));
    EXPECT_EQ(f.clicks(), 1) << "the release went far outside the button";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor is popped";
    EXPECT_EQ(cancelled.count(), 0);

    // Controls that track their own drags keep them.
    for (const QPoint at : {QPoint(120, 10), QPoint(240, 20), QPoint(115, 65)}) {
        const QPoint before = f.panel.position();
        f.press(at);
        EXPECT_FALSE(f.panel.isTrackingPotentialDrag()) << at.x() << "," << at.y();
        f.moveBy(at + QPoint(20, 0), QPointF(20, 0));
        QTest::mouseRelease(&f.panel, Qt::LeftButton, {}, at + QPoint(20, 0));
        EXPECT_EQ(f.panel.position(), before);
    }
    EXPECT_EQ(began.count(), 1);
}

TEST(TanuDraggableFloatingPanelTest, OnlyAStartedDragReportsCancellation)
{
    PanelFixture f;
    QSignalSpy escapes(&f.panel, &TanuDraggableFloatingPanel::escapePressed);
    QSignalSpy cancelled(&f.panel, &TanuDraggableFloatingPanel::dragCancelled);
    QSignalSpy ended(&f.panel, &TanuDraggableFloatingPanel::dragEnded);

    // Without a drag, Escape is only passed on as a key press.
    QTest::keyClick(&f.panel, Qt::Key_Escape);
    EXPECT_EQ(escapes.count(), 1);
    EXPECT_EQ(cancelled.count(), 0);

    f.press(QPoint(20, 20));
    f.moveBy(QPoint(40, 20), QPointF(20, 0));
    ASSERT_TRUE(f.panel.isDragging());
    QTest::keyClick(&f.panel, Qt::Key_Escape);
    EXPECT_EQ(cancelled.count(), 1);
    // The Escape that cancels a drag is still reported as a key press, so listeners receive both
    // signals.
    EXPECT_EQ(escapes.count(), 2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The button is still down after the cancellation, so its release must neither end the drag a
    // second time nor click.
    QTest::mouseRelease(&f.panel, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_EQ(ended.count(), 0) << "nothing more after a cancelled drag";
    EXPECT_EQ(f.clicks(), 0) << "a press that became a drag is no click, cancelled or not";

    // A potential drag that never started: hiding reports nothing.
    f.press(QPoint(20, 20));
    f.panel.hide();
    EXPECT_EQ(cancelled.count(), 1);
    f.panel.show();
    f.press(QPoint(20, 20));
    f.moveBy(QPoint(40, 20), QPointF(20, 0));
    f.panel.hide();
    EXPECT_EQ(cancelled.count(), 2) << "hiding during a drag cancels it";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(TanuTearOffDragRegionTest, TearingOffReportsOnceAndDropsOutside)
{
    QQuickWindow window;
    window.setGeometry(200, 200, 400, 300);
    TanuTearOffDragRegion handle(window.contentItem());
    handle.setSize({40, 40});
    QPointF pointer(210, 210);
    handle.screenMouseLocationProvider = [&] { return pointer; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy states(&handle, &TanuTearOffDragRegion::tearOffStateChanged);
    QSignalSpy drops(&handle, &TanuTearOffDragRegion::tearOffDropped);
    // Inside and outside are judged against this frame, so the positions below are taken from its
    // edges rather than from fixed numbers.
    const QRect frame = window.frameGeometry();

    // Each move at a new point of the window: Qt drops moves that go nowhere.
    int step = 0;
    auto move = [&](QPointF to) {
        pointer = to;
        ++step;
        QTest::mouseMove(&window, QPoint(12 + step, 12 + step));
    };
    pointer = QPointF(210, 210);
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(10, 10));
    move({217, 210});
    EXPECT_EQ(states.count(), 0) << "7 points: nothing yet";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The drag has begun, as the closed hand shows, but leaving the window has its own tolerance:
    // 3 points past the edge is not enough, while 10 points is.
    move({double(frame.left()) - 3, 250});
    EXPECT_EQ(states.count(), 0) << "3 points beyond the edge is still inside";
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
    move({double(frame.left()) - 10, 250});
    move({double(frame.left()) - 20, 250});
    ASSERT_EQ(states.count(), 1) << "reported once";
    EXPECT_TRUE(states.at(0).at(0).toBool());
    // Coming back over the window withdraws the tear-off, so a listener has to handle both values
    // of the signal.
    move({300, 300});
    ASSERT_EQ(states.count(), 2);
    EXPECT_FALSE(states.at(1).at(0).toBool());
    // This leaves the window again and is the third state change; the release adds the fourth.
    move({double(frame.right()) + 30, 300});
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(states.count(), 4) << "back to false, then the drop";
    EXPECT_FALSE(states.at(3).at(0).toBool());
    ASSERT_EQ(drops.count(), 1);
    // The drop point is the provider's pointer, not the (20, 20) at which the release event was
    // delivered.
    EXPECT_EQ(drops.at(0).at(0).toPointF(), QPointF(frame.right() + 30, 300));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Released inside: nothing more.
    pointer = QPointF(210, 210);
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(10, 10));
    // 50 points each way is a drag, but it stays within the frame, so the release has nothing to
    // drop.
    move({260, 260});
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(states.count(), 4);
    EXPECT_EQ(drops.count(), 1);
}
