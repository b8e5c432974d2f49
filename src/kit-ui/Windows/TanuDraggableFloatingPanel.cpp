/*
 * Sorts the mouse events of a frameless window into clicks for its content and moves of the window
 * itself. The event override routes press, move and release to handleMouse: the press records the
 * starting point, a later move decides whether a drag begins, and the release ends it. Flags carry
 * the state between events, including one that outlives a cancelled drag until its release
 * arrives. Escape, focus loss and hiding all go through resetDragState.
 */
#include "kit-ui/Windows/TanuDraggableFloatingPanel.h"

#include "kit-ui/Panels/TanuPanelPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QScreen>

#include <cmath>

namespace tanu::kit::ui {

using Placement = TanuPanelPlacement;

TanuDraggableFloatingPanel::TanuDraggableFloatingPanel(QWindow* parent) : QQuickWindow(parent)
{
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Global positions stay comparable while the panel moves; positions relative to the window
    // would shift along with it.
    screenMouseLocationProvider = [] { return QPointF(QCursor::pos()); };
}

TanuDraggableFloatingPanel::~TanuDraggableFloatingPanel()
{
    // Override cursors form a stack shared by the whole application, so each push needs one pop.
    // Without this, a panel destroyed during a drag would leave the closed hand behind.
    if (pushedClosedHandCursor_)
        QGuiApplication::restoreOverrideCursor();
}

double TanuDraggableFloatingPanel::primaryHeight() const
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0;
}

bool TanuDraggableFloatingPanel::tracksOwnDrags(QQuickItem* item) const
{
    // Climbs from the hit item through its parents, so a plain item inside a slider is found too.
    // Matching by class name also accepts derived types and needs no private Qt Quick headers.
    for (; item; item = item->parentItem()) {
        if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit") || item->inherits("QQuickSlider") ||
            item->inherits("QQuickScrollBar") || item->inherits("QQuickFlickable") ||
            item->inherits("QQuickRangeSlider") || item->property("tanuTracksOwnDrags").toBool())
            return true;
    }
    return false;
}

QQuickItem* TanuDraggableFloatingPanel::itemAt(QQuickItem* root, const QPointF& scenePoint) const
{
    // The topmost visible child under the point, deepest first.
    const auto children = root->childItems();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        QQuickItem* child = *it;
        // Hidden and disabled children are passed over, so the search goes on with the siblings
        // beneath them.
        if (!child->isVisible() || !child->isEnabled())
            continue;
        if (child->contains(child->mapFromScene(scenePoint)))
            return itemAt(child, scenePoint);
    }
    return root;
}

void TanuDraggableFloatingPanel::resetDragState(bool notifyCancelled)
{
    // Read before the flag is cleared, since both the later release and the signal depend on it.
    const bool started = didStartDragging_;
    trackingPotentialDrag_ = false;
    didStartDragging_ = false;
    if (pushedClosedHandCursor_) {
        QGuiApplication::restoreOverrideCursor();
        pushedClosedHandCursor_ = false;
    }
    if (started)
        releaseFarAway_ = true;
    // Emitted last, so a slot already sees the panel as not dragging and the cursor restored.
    if (notifyCancelled && started)
        emit dragCancelled();
}

bool TanuDraggableFloatingPanel::handleMouse(QMouseEvent* event)
{
    // A move names no button of its own, so the held buttons are tested as well. Hovering and
    // presses of other buttons go straight to Qt Quick.
    if (event->button() != Qt::LeftButton && !(event->buttons() & Qt::LeftButton) &&
        event->type() != QEvent::MouseButtonRelease)
        return QQuickWindow::event(event);
    const double h = primaryHeight();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A new press clears whatever an earlier one left behind if its release never arrived,
        // including the cursor.
        trackingPotentialDrag_ = false;
        didStartDragging_ = false;
        releaseFarAway_ = false;
        if (pushedClosedHandCursor_) {
            QGuiApplication::restoreOverrideCursor();
            pushedClosedHandCursor_ = false;
        }
        QQuickItem* hit = itemAt(contentItem(), event->scenePosition());
        // Tracking stays false for such an item, so the following moves and the release also reach
        // it untouched.
        if (hit && tracksOwnDrags(hit))
            return QQuickWindow::event(event);
        trackingPotentialDrag_ = true;
        const QPointF pointer = screenMouseLocationProvider();
        const auto up = Placement::pointFromQt({pointer.x(), pointer.y()}, h);
        // The pointer and the window's corner are kept in the same y-up space, so a pointer offset
        // can be added to the corner directly.
        dragStartScreenPoint_ = QPointF(up.x, up.y);
        const auto frame = Placement::fromQt({double(x()), double(y()), double(width()), double(height())}, h);
        dragStartWindowOrigin_ = QPointF(frame.x, frame.y);
        // Buttons still see their press.
        return QQuickWindow::event(event);
    }
    case QEvent::MouseMove: {
        if (!trackingPotentialDrag_)
            return QQuickWindow::event(event);
        const QPointF qtPointer = screenMouseLocationProvider();
        const auto p = Placement::pointFromQt({qtPointer.x(), qtPointer.y()}, h);
        // With the pointer pressed at (500, 300) and now at (530, 310), the offset is (30, 10),
        // and a window that started at (100, 200) goes to (130, 210).
        const QPointF offset(p.x - dragStartScreenPoint_.x(), p.y - dragStartScreenPoint_.y());
        // Each target is computed from the starting corner, so rounding to whole pixels does not
        // add up over many moves.
        auto moveTo = [&] {
            const platform::Rect up{dragStartWindowOrigin_.x() + offset.x(), dragStartWindowOrigin_.y() + offset.y(),
                                    double(width()), double(height())};
            const auto qt = Placement::toQt(up, h);
            setPosition(int(std::lround(qt.x)), int(std::lround(qt.y)));
            return QRectF(std::lround(qt.x), std::lround(qt.y), width(), height());
        };
        // Returning here keeps the moves of a running drag away from the content.
        if (didStartDragging_) {
            emit dragMoved(moveTo());
            return true;
        }
        // An offset of (2, 3) is about 3.6 long and is still a click; (3, 3) is about 4.2 and
        // starts the drag, as does exactly 4.
        if (std::hypot(offset.x(), offset.y()) < dragThreshold)
            return QQuickWindow::event(event);
        // Set before the signals, so isDragging is already true in their slots.
        didStartDragging_ = true;
        if (!pushedClosedHandCursor_) {
            QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
            pushedClosedHandCursor_ = true;
        }
        const QRectF frame = moveTo();
        emit dragBegan(frame);
        emit dragMoved(frame);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!didStartDragging_) {
            trackingPotentialDrag_ = false;
            // Without a running drag, this release ends either a click or a drag that was
            // cancelled. The flag is used up here, so the next click behaves normally.
            if (releaseFarAway_) {
                releaseFarAway_ = false;
                forwardReleaseFarAway(event);
                return true;
            }
            return QQuickWindow::event(event);
        }
        // The position is taken before the release is forwarded and the state is cleared before
        // dragEnded, so a slot that moves the panel or asks isDragging does not disturb the
        // result.
        const QPointF origin = position();
        trackingPotentialDrag_ = false;
        didStartDragging_ = false;
        if (pushedClosedHandCursor_) {
            QGuiApplication::restoreOverrideCursor();
            pushedClosedHandCursor_ = false;
        }
        forwardReleaseFarAway(event);
        emit dragEnded(origin);
        return true;
    }
    default:
        return QQuickWindow::event(event);
    }
}

void TanuDraggableFloatingPanel::forwardReleaseFarAway(QMouseEvent* event)
{
    // The pressed control sees its release far outside itself and does not act.
    // Qt Quick's controls decide on the last move, so the pointer goes there first.
    const QPointF far(-10000, -10000);
    // Both events go to the base class directly; sent through this class's override they would
    // enter handleMouse again. The move still reports the left button as held, and the release
    // reports none.
    QMouseEvent away(QEvent::MouseMove, far, mapToGlobal(far), Qt::NoButton, Qt::LeftButton, event->modifiers(),
                     event->pointingDevice());
    away.setTimestamp(event->timestamp());
    QQuickWindow::event(&away);
    QMouseEvent release(QEvent::MouseButtonRelease, far, mapToGlobal(far), Qt::LeftButton, Qt::NoButton,
                        event->modifiers(), event->pointingDevice());
    release.setTimestamp(event->timestamp());
    QQuickWindow::event(&release);
}

bool TanuDraggableFloatingPanel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return handleMouse(static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress:
        // The cancellation, if there is one, is reported before escapePressed, which is emitted
        // even when nothing was dragged.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            resetDragState(true);
            emit escapePressed();
            return true;
        }
        break;
    case QEvent::FocusOut:
        resetDragState(true);
        break;
    case QEvent::Hide:
        resetDragState(true);
        break;
    default:
        break;
    }
    return QQuickWindow::event(event);
}

} // namespace tanu::kit::ui
