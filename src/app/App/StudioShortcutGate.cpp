/*
 * Filters application events and swallows shortcuts aimed behind an open dialog. For a Shortcut
 * event, eventFilter() gathers the focus window's dialogs by walking its visible items, then lets
 * the event through only if its target belongs to each of them. Other events, and a focus window
 * that is not a QQuickWindow, pass on untouched.
 */
#include "app/App/StudioShortcutGate.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

namespace tanu::app {

namespace {

bool inherits(const QObject* object, const char* className)
{
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass())
        if (qstrcmp(meta->className(), className) == 0)
            return true;
    return false;
}

// The open dialogs of the window: the visible popups that are dialogs or modal.
void openDialogs(const QQuickItem* item, QList<const QObject*>& into)
{
    if (!item->isVisible())
        return;
    if (inherits(item, "QQuickPopupItem")) {
        // The visual item only draws the popup; its QObject parent is the popup that carries the
        // modal property.
        const QObject* popup = item->parent();
        if (popup && (inherits(popup, "QQuickDialog") || popup->property("modal").toBool()))
            into.append(popup);
    }
    for (const QQuickItem* child : item->childItems())
        openDialogs(child, into);
}

// Whether `object` belongs to `popup`: one of its parents, or an item inside it.
bool belongsTo(const QObject* object, const QObject* popup)
{
    // Both chains are climbed because an item's visual parent can differ from its QObject parent.
    for (const QObject* at = object; at; at = at->parent()) {
        if (at == popup)
            return true;
        if (auto* item = qobject_cast<const QQuickItem*>(at))
            for (const QQuickItem* up = item; up; up = up->parentItem())
                if (up->parent() == popup)
                    return true;
    }
    return false;
}

} // namespace

StudioShortcutGate::StudioShortcutGate(QObject* parent) : QObject(parent) {}

bool StudioShortcutGate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Shortcut)
        return false;
    auto* window = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow());
    if (!window)
        return false;
    QList<const QObject*> dialogs;
    openDialogs(window->contentItem(), dialogs);
    for (const QObject* dialog : dialogs)
        if (!belongsTo(watched, dialog))
            return true;
    return false;
}

} // namespace tanu::app
