import QtQuick
import QtQuick.Controls
import TanuKit

// A menu of the studio's menu bar: each item with its shortcut at the right,
// drawn dimmed and without the hover plate while it does nothing, every
// menu in the same font.
Menu {
    id: menu
    font: TanuTextStyle.sized(13)
    // As wide as its widest item (the texts follow the language).
    implicitWidth: {
        studio.language
        var widest = 220
        for (var i = 0; i < count; ++i) {
            var shown = itemAt(i)
            if (shown) widest = Math.max(widest, shown.implicitWidth)
        }
        return widest + leftPadding + rightPadding
    }

    // Two things Qt's menu bar gets wrong, mended here. It goes on believing
    // its menu is open when the menu closes with the pointer still on the
    // menu's title (Escape, or a shortcut the open menu answers): hovering
    // another title then opens that menu and the click on it closes it
    // again. So a close that was not a press on the title, with the title
    // hovered, is told to the bar as that click would be. And a menu closed
    // from its title leaves the keys with the bar: they go back to the item
    // that had them when the menu opened, unless an item of the menu moved
    // them elsewhere (Find puts them in the search field).
    property bool titlePressed: false
    property Item focusBefore: null
    Connections {
        target: menu.parent
        ignoreUnknownSignals: true
        function onPressed() { menu.titlePressed = menu.visible }
    }
    onAboutToShow: focusBefore = parent ? parent.Window.activeFocusItem : null
    onClosed: {
        const title = menu.parent
        const pressed = titlePressed
        titlePressed = false
        if (!pressed && title && title.menuBar && title.hovered && title.highlighted)
            title.triggered()
        Qt.callLater(menu.giveKeysBack)
    }
    function giveKeysBack() {
        const title = menu.parent
        if (menu.visible || !title || !title.menuBar || !focusBefore)
            return
        const focused = title.Window.activeFocusItem
        if (!focused || focused === title.menuBar || focused.menuBar === title.menuBar)
            focusBefore.forceActiveFocus()
    }

    delegate: MenuItem {
        id: item
        readonly property string keys: item.action && typeof item.action.shortcut === "string" ? item.action.shortcut : ""
        readonly property color ink: !item.enabled ? TanuGlass.textMuted
                                     : (item.highlighted ? "black" : TanuGlass.textPrimary)
        font: menu.font
        implicitWidth: Math.max(220, leftPadding + label.implicitWidth + 32 + shortcut.implicitWidth + rightPadding)
        leftPadding: 12
        rightPadding: 12
        contentItem: Item {
            implicitHeight: Math.max(label.implicitHeight, shortcut.implicitHeight)
            Text {
                id: label
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: item.text
                font: item.font
                color: item.ink
            }
            Text {
                id: shortcut
                objectName: "menuShortcut"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: item.keys
                font: item.font
                color: item.enabled && !item.highlighted ? TanuGlass.textSecondary : item.ink
            }
        }
        background: Rectangle {
            implicitHeight: 28
            color: item.enabled && item.highlighted ? StudioStyle.accent : "transparent"
        }
    }
}
