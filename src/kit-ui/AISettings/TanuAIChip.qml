import QtQuick
import TanuKit

// A small label on a capsule tinted like its text.
Rectangle {
    property string text
    property color tint: TanuGlass.textSecondary
    property real pointSize: 10
    property real horizontalPadding: 6
    property real verticalPadding: 2
    property real fillOpacity: 0.14

    implicitWidth: label.implicitWidth + 2 * horizontalPadding
    implicitHeight: label.implicitHeight + 2 * verticalPadding
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: Qt.alpha(tint, fillOpacity)
    Text {
        id: label
        anchors.centerIn: parent
        text: parent.text
        font: TanuTextStyle.sized(parent.pointSize, Font.Medium)
        color: parent.tint
    }
}
