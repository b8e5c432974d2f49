/*
 * Manages one reusable floating window and the QML content inside it. The first `show()` creates
 * the window; each `show()` then replaces the content, applies the size, chooses a position and
 * asks for the keyboard focus. Escape, loss of focus and direct calls all close it through
 * `hide()`, so `dismissed()` is emitted in one place. The window lives as long as the controller,
 * while its content is made anew from `content_`.
 */
#include "kit-ui/Panels/TanuFloatingPanelController.h"

#include "kit-ui/Panels/TanuPanelPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <vector>

namespace tanu::kit::ui {

TanuFloatingPanelController::TanuFloatingPanelController(QObject* parent) : QObject(parent) {}

TanuFloatingPanelController::~TanuFloatingPanelController()
{
    // The window is destroyed as a member after this body, so the filter is removed first and
    // events sent during its destruction no longer reach this object.
    if (panel_)
        panel_->removeEventFilter(this);
}

// A panel already on screen keeps its size until the next `show()`; the same holds for new
// content.
void TanuFloatingPanelController::setSize(const QSizeF& size)
{
    size_ = size;
    emit changed();
}

void TanuFloatingPanelController::setDismissOnResignKey(bool dismiss)
{
    dismissOnResignKey_ = dismiss;
    emit changed();
}

void TanuFloatingPanelController::setContent(QQmlComponent* content)
{
    content_ = content;
    emit changed();
}

bool TanuFloatingPanelController::isVisible() const
{
    return panel_ && panel_->isVisible();
}

QQuickWindow& TanuFloatingPanelController::ensurePanel()
{
    if (panel_)
        return *panel_;
    panel_ = std::make_unique<QQuickWindow>();
    panel_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    panel_->setColor(Qt::transparent);
    panel_->resize(size_.toSize());
    panel_->installEventFilter(this);
    connect(panel_.get(), &QWindow::visibleChanged, this, &TanuFloatingPanelController::visibleChanged);
    connect(panel_.get(), &QWindow::activeChanged, this, [this] {
        // The visibility test keeps `dismissed()` to one emission: a panel closed by `hide()`
        // loses its active state too, but is no longer visible by then.
        if (dismissOnResignKey_ && panel_ && panel_->isVisible() && !panel_->isActive())
            hide();
    });
    return *panel_;
}

void TanuFloatingPanelController::show(bool centeredOnActiveScreen, const QRectF& anchorFrame)
{
    QQuickWindow& panel = ensurePanel();
    // Fresh content on every show; the earlier content is discarded.
    if (shown_) {
        // Later: show may be called from a handler inside that content.
        shown_->setParentItem(nullptr);
        shown_->deleteLater();
    }
    if (content_) {
        // The context in which the component was declared comes first, so that ids and properties
        // of its QML document resolve. The controller's own context is next, and without either
        // the component is created in its default context.
        QQmlContext* context = content_->creationContext() ? content_->creationContext()
                               : qmlContext(this)          ? qmlContext(this)
                                                           : nullptr;
        QObject* object = context ? content_->create(context) : content_->create();
        if (auto* item = qobject_cast<QQuickItem*>(object)) {
            // Two different parents: the QObject parent owns and deletes the item, the parent item
            // makes it appear in the window.
            item->setParent(panel.contentItem());
            item->setParentItem(panel.contentItem());
            item->setSize(size_);
            shown_ = item;
        } else {
            // Reached when the component's root is not an Item, and also when creation failed;
            // deleting null does nothing.
            delete object;
        }
    }
    // `ensurePanel()` sizes the window only when it creates it, so a size set since then is
    // applied here.
    panel.resize(size_.toSize());
    if (shown_)
        shown_->setSize(size_);

    const QScreen* primary = QGuiApplication::primaryScreen();
    const double primaryHeight = primary ? primary->geometry().height() : 0;
    // A valid rectangle has a positive width and height, so the default argument does not count as
    // an anchor. An anchor wins over centring; with neither, the position is left as it was.
    if (anchorFrame.isValid()) {
        // Lines up the bottom edges, with y growing downwards: an anchor at y 500 with height 30
        // and a panel 240 high give 500 + 30 - 240 = 290, so both end at 530.
        panel.setPosition(QPoint(int(std::lround(anchorFrame.x())),
                                 int(std::lround(anchorFrame.y() + anchorFrame.height() - size_.height()))));
    } else if (centeredOnActiveScreen) {
        std::vector<TanuPanelPlacement::Screen> screens;
        std::optional<size_t> main;
        for (QScreen* s : QGuiApplication::screens()) {
            const QRect g = s->geometry(), v = s->availableGeometry();
            // Must come before the `push_back`: the size at this point is the index the screen is
            // about to get.
            if (s == primary)
                main = screens.size();
            screens.push_back(
                {TanuPanelPlacement::fromQt({double(g.x()), double(g.y()), double(g.width()), double(g.height())},
                                            primaryHeight),
                 TanuPanelPlacement::fromQt({double(v.x()), double(v.y()), double(v.width()), double(v.height())},
                                            primaryHeight)});
        }
        const QPoint cursor = QCursor::pos();
        const auto screen = TanuPanelPlacement::activeScreen(
            screens, main, TanuPanelPlacement::pointFromQt({double(cursor.x()), double(cursor.y())}, primaryHeight));
        if (screen) {
            const auto origin = TanuPanelPlacement::centred(screen->visibleFrame, size_.width(), size_.height());
            // The placement was worked out in converted coordinates, so it is turned back with the
            // same primary height before Qt gets it.
            const auto qt =
                TanuPanelPlacement::toQt({origin.x, origin.y, size_.width(), size_.height()}, primaryHeight);
            panel.setPosition(QPoint(int(std::lround(qt.x)), int(std::lround(qt.y))));
        }
    }
    panel.show();
    panel.raise();
    panel.requestActivate();
}

void TanuFloatingPanelController::toggle(bool centeredOnActiveScreen, const QRectF& anchorFrame)
{
    if (isVisible())
        hide();
    else
        show(centeredOnActiveScreen, anchorFrame);
}

// Reports `dismissed()` even if the panel was already hidden or never created.
void TanuFloatingPanelController::hide()
{
    if (panel_)
        panel_->hide();
    emit dismissed();
}

// The filter sits on the window, so it sees Escape before the window passes the key to the focused
// item; other events go on as usual.
bool TanuFloatingPanelController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel_.get() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hide();
        return true; // the program gets no cancel action
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tanu::kit::ui
