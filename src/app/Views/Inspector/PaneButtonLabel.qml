import QtQuick
import TanuKit

// A button's label of a symbol and a text, centred (or at the leading edge)
// in the button's width; `control` is the button it labels.
Item {
    id: label

    required property var control
    property string icon
    property string text: control.text
    property color color: TanuGlass.textPrimary
    property bool centered: true
    property string trailingIcon
    property color iconColor: color

    implicitWidth: (icon.length > 0 ? 19 : 0) + caption.implicitWidth + (trailingIcon.length > 0 ? 16 : 0)
    implicitHeight: Math.max(row.implicitHeight, 16)

    Row {
        id: row
        spacing: 6
        anchors.verticalCenter: parent.verticalCenter
        x: label.centered ? Math.max(0, (label.width - width) / 2) : 0
        TanuIcon {
            visible: label.icon.length > 0
            name: label.icon
            size: 13
            color: label.iconColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: caption
            text: label.text
            font: label.control.font
            color: label.color
            elide: Text.ElideRight
            width: Math.min(implicitWidth, label.width - (label.icon.length > 0 ? 19 : 0) - (label.trailingIcon.length > 0 ? 16 : 0))
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    TanuIcon {
        visible: label.trailingIcon.length > 0
        name: label.trailingIcon
        size: 10
        color: TanuGlass.textMuted
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
    }
}
