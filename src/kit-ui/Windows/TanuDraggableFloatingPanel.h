#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickWindow>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQuickItem;

namespace tanu::kit::ui {

// A floating panel (a frameless tool window above the others) that the user
// drags by any part of its content that does not track drags itself. The
// panel follows the pointer itself: a press that moves less than 4 points
// stays an ordinary click of the content; past 4 points the panel moves to
// its start plus the pointer's whole offset (it never drifts), shows the
// closed hand, and the release goes to the pressed control far outside it,
// so a press that became a drag never clicks. Text fields, sliders, scroll
// bars, flickable views and items whose `tanuTracksOwnDrags` property is
// true (or any item inside them) keep their drags. Escape, losing the
// keyboard and hiding end a started drag as cancelled; only a started drag
// reports cancellation. The work is done in screen space with y up;
// positions reported are Qt's (top-left origin, y down). Main thread only.
class TanuDraggableFloatingPanel : public QQuickWindow {
    Q_OBJECT
    QML_ELEMENT

  public:
    static constexpr double dragThreshold = 4;

    explicit TanuDraggableFloatingPanel(QWindow* parent = nullptr);
    ~TanuDraggableFloatingPanel() override;

    // Where pointer positions come from (Qt's screen coordinates); tests replace it.
    std::function<QPointF()> screenMouseLocationProvider;

    bool isDragging() const { return didStartDragging_; }
    bool isTrackingPotentialDrag() const { return trackingPotentialDrag_; }

  signals:
    void escapePressed();
    void dragBegan(const QRectF& frame);
    void dragMoved(const QRectF& frame);
    void dragEnded(const QPointF& origin);
    void dragCancelled();

  protected:
    bool event(QEvent* event) override;

  private:
    bool handleMouse(QMouseEvent* event);
    void forwardReleaseFarAway(QMouseEvent* event);
    void resetDragState(bool notifyCancelled);
    bool tracksOwnDrags(QQuickItem* item) const;
    QQuickItem* itemAt(QQuickItem* root, const QPointF& scenePoint) const;
    double primaryHeight() const;

    bool trackingPotentialDrag_ = false;
    bool didStartDragging_ = false;
    bool pushedClosedHandCursor_ = false;
    // A cancelled drag's release still goes far away: the press was no click.
    bool releaseFarAway_ = false;
    QPointF dragStartScreenPoint_;  // y up
    QPointF dragStartWindowOrigin_; // lower-left corner, y up
};

} // namespace tanu::kit::ui
