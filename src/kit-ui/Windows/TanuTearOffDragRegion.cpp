/*
 * Follows a drag that starts on this item and reports when the pointer leaves or re-enters the
 * host window. Moves compare the pointer with the window's frame, and a signal is sent only when
 * the side changes. Release and a lost grab share cleanUp, so a drop is announced after the state
 * has returned to false.
 */
#include "kit-ui/Windows/TanuTearOffDragRegion.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQuickWindow>

#include <cmath>

namespace tanu::kit::ui {

TanuTearOffDragRegion::TanuTearOffDragRegion(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::OpenHandCursor);
    screenMouseLocationProvider = [] { return QPointF(QCursor::pos()); };
}

TanuTearOffDragRegion::~TanuTearOffDragRegion()
{
    if (pushedCursor_)
        QGuiApplication::restoreOverrideCursor();
}

void TanuTearOffDragRegion::mousePressEvent(QMouseEvent* event)
{
    isTracking_ = true;
    isOutsideHost_ = false;
    startScreenPoint_ = screenMouseLocationProvider();
    event->accept();
}

void TanuTearOffDragRegion::mouseMoveEvent(QMouseEvent*)
{
    if (!isTracking_ || !window())
        return;
    const QPointF location = screenMouseLocationProvider();
    const QPointF moved = location - startScreenPoint_;
    if (std::hypot(moved.x(), moved.y()) < startDistance)
        return;
    if (!pushedCursor_) {
        QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
        pushedCursor_ = true;
    }
    // Containment does not depend on the direction of the y axis.
    const QRectF host =
        QRectF(window()->frameGeometry()).adjusted(-frameMargin, -frameMargin, frameMargin, frameMargin);
    // Both values are in global screen coordinates, and the frame includes the window's
    // decoration.
    const bool outside = !host.contains(location);
    if (outside == isOutsideHost_)
        return;
    isOutsideHost_ = outside;
    emit tearOffStateChanged(outside);
}

void TanuTearOffDragRegion::mouseReleaseEvent(QMouseEvent*)
{
    if (!isTracking_)
        return;
    // Both values are read before cleanUp, which clears the flag and may run slots.
    const bool wasOutside = isOutsideHost_;
    const QPointF location = screenMouseLocationProvider();
    cleanUp();
    if (wasOutside)
        emit tearOffDropped(location);
}

void TanuTearOffDragRegion::mouseUngrabEvent()
{
    // A grab lost without a release ends the drag with no drop. After an ordinary release tracking
    // is already off, so nothing is cleaned up twice.
    if (isTracking_)
        cleanUp();
}

void TanuTearOffDragRegion::cleanUp()
{
    isTracking_ = false;
    if (isOutsideHost_) {
        // Cleared before the signal, so a slot that leads back here does not cause a second one.
        isOutsideHost_ = false;
        emit tearOffStateChanged(false);
    }
    if (pushedCursor_) {
        QGuiApplication::restoreOverrideCursor();
        pushedCursor_ = false;
    }
}

} // namespace tanu::kit::ui
