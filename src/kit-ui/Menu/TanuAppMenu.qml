import QtQuick
import QtQuick.Controls
import TanuKit

// One menu of a TanuAppMenuController, made anew from the controller every
// time it opens (titles, hidden and enabled states, dynamic submenus).
Menu {
    id: menu

    property TanuAppMenuController controller
    property int menuId: 0
    // The descriptions of the items last shown, for tests.
    property var shown: []

    function rebuild() {
        if (!controller)
            return
        shown = controller.open(menuId)
        title = controller.menuTitle(menuId)
        while (count > 0) {
            var sub = menuAt(0)
            if (sub) {
                takeMenu(0)
                sub.destroy()
            } else {
                var old = takeItem(0)
                if (old) old.destroy()
            }
        }
        for (var i = 0; i < shown.length; ++i) {
            var d = shown[i]
            if (d.kind === "separator") {
                if (d.visible) addItem(separatorComponent.createObject(null))
            } else if (d.kind === "submenu") {
                if (!submenuComponent)
                    submenuComponent = Qt.createComponent("TanuAppMenu.qml")
                var child = submenuComponent.createObject(null, { controller: controller, menuId: d.submenu })
                child.rebuild()
                addMenu(child)
            } else {
                addItem(itemComponent.createObject(null, { description: d }))
            }
        }
        // As wide as the widest title with its shortcut.
        var widest = 200
        for (var k = 0; k < count; ++k)
            widest = Math.max(widest, itemAt(k).implicitWidth)
        width = widest
    }

    Component.onCompleted: rebuild()
    onAboutToShow: rebuild()

    property Component separatorComponent: Component { MenuSeparator {} }
    // Made on first use: a menu cannot hold its own type inline.
    property Component submenuComponent: null
    property Component itemComponent: Component {
        MenuItem {
            id: entry
            property var description
            // The portable shortcut text in the desktop's own words ("Ctrl+Shift+Z").
            readonly property string shortcutText: description.shortcut
            objectName: "menuItem" + description.id
            visible: description.visible
            height: visible ? implicitHeight : 0
            implicitWidth: Math.max(200, titleText.implicitWidth + shortcutLabel.implicitWidth + 56)
            contentItem: Item {
                implicitHeight: titleText.implicitHeight
                Text {
                    id: titleText
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.description.title
                    textFormat: Text.PlainText
                    font: entry.font
                    color: entry.enabled ? entry.palette.windowText : entry.palette.mid
                }
                Text {
                    id: shortcutLabel
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.shortcutText
                    font: entry.font
                    color: entry.palette.mid
                }
            }
            action: Action {
                // "&" marks a mnemonic in Qt's action texts; the titles mean it literally.
                text: description.title.replace(/&/g, "&&")
                // Only while the menu is open: then the window's own shortcut for
                // the key waits (TanuAppMenuBar), so one of them answers.
                shortcut: menu && menu.opened ? description.shortcut : ""
                enabled: description.enabled
                onTriggered: menu.controller.trigger(description.id)
            }
        }
    }
}
