import QtQuick
import QtQuick.Controls
import TanuKit

// One entry of the language menu: a check-mark column, then the text.
MenuItem {
    id: item

    property string code
    property bool marked: false

    implicitHeight: 24
    leftPadding: 8
    rightPadding: 12

    contentItem: Row {
        spacing: 6
        TanuIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "checkmark"
            size: 13
            color: TanuGlass.textPrimary
            opacity: item.marked ? 1 : 0
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            textFormat: Text.PlainText
            font: TanuTextStyle.body
            color: TanuGlass.textPrimary
        }
    }

    background: Rectangle {
        color: item.highlighted ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
        radius: 4
    }
}
