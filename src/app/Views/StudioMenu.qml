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
