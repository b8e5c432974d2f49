/*
 * Parks a window's keyboard focus on an item of zero size. Installing looks among the content
 * item's direct children, adds the item if needed and may focus it; from there a plain Tab leads
 * to the next item in the focus chain.
 */
#include "kit-ui/Windows/TanuInitialFocusSink.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace tanu::kit::ui {

TanuInitialFocusSink::TanuInitialFocusSink(QQuickItem* parent) : QQuickItem(parent)
{
    setActiveFocusOnTab(false);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setSize({0, 0});
}

TanuInitialFocusSink* TanuInitialFocusSink::installIfNeeded(QQuickWindow* window)
{
    if (!window || !window->contentItem())
        return nullptr;
    QQuickItem* content = window->contentItem();
    TanuInitialFocusSink* sink = nullptr;
    for (QQuickItem* child : content->childItems())
        if ((sink = qobject_cast<TanuInitialFocusSink*>(child)))
            break;
    if (!sink)
        sink = new TanuInitialFocusSink(content);
    QQuickItem* focus = window->activeFocusItem();
    // Focus on the content item itself counts as none, while a control that already has it keeps
    // it.
    if (window->isActive() && (!focus || focus == content))
        sink->forceActiveFocus(Qt::OtherFocusReason);
    return sink;
}

void TanuInitialFocusSink::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) {
        QQuickItem* next = nextItemInFocusChain(true);
        // The chain can lead back to this item when nothing else takes focus; Tab is then ignored
        // like other keys.
        if (next && next != this) {
            next->forceActiveFocus(Qt::TabFocusReason);
            return;
        }
    }
    event->ignore();
}

} // namespace tanu::kit::ui
