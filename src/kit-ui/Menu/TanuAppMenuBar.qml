import QtQuick
import QtQuick.Controls
import TanuKit

// The program's main menu in its window: one TanuAppMenu per top-level menu
// of the controller, in the controller's order (App, File, Edit, the
// program's own menus, Window). The window answers every key equivalent of
// the menus while they are closed; an open menu answers them itself (the
// window's shortcuts wait while a menu is open).
MenuBar {
    id: bar

    property TanuAppMenuController controller
    // The key equivalents the window answers (`id`, `shortcut`).
    readonly property var keyEquivalents: keys.equivalents

    Instantiator {
        model: bar.controller ? bar.controller.menuBar() : []
        delegate: TanuAppMenu {
            required property var modelData
            controller: bar.controller
            menuId: modelData.menu
            title: modelData.title
        }
        onObjectAdded: (index, object) => bar.insertMenu(index, object)
        onObjectRemoved: (index, object) => bar.removeMenu(object)
    }

    QtObject {
        id: keys
        property var equivalents: []
        property var shortcuts: []
        property bool ready: false

        // One window shortcut per key equivalent, made anew with the list.
        function refresh() {
            if (!ready)
                return
            // Off at once: destroying waits for the event loop.
            for (var i = 0; i < shortcuts.length; ++i) {
                shortcuts[i].enabled = false
                shortcuts[i].destroy()
            }
            equivalents = bar.controller ? bar.controller.keyEquivalents() : []
            var made = []
            for (var k = 0; k < equivalents.length; ++k)
                made.push(shortcutComponent.createObject(bar, { itemId: equivalents[k].id,
                                                                sequence: equivalents[k].shortcut }))
            shortcuts = made
        }
    }
    Component.onCompleted: { keys.ready = true; keys.refresh() }
    onControllerChanged: keys.refresh()

    Component {
        id: shortcutComponent
        // Its parent, the bar, places it in the bar's window.
        Shortcut {
            property int itemId
            context: Qt.WindowShortcut
            onActivated: bar.controller.trigger(itemId)
        }
    }
    Connections {
        target: bar.controller
        function onKeyEquivalentsChanged() { keys.refresh() }
    }
}
