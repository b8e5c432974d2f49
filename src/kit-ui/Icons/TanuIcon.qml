import QtQuick
import TanuKit

// A symbol by name: `TanuIcon { name: "globe"; size: 16 }`. A name the icon
// table lacks draws a crossed box, so a missing mapping shows in every picture.
Item {
    id: icon

    property string name
    property real size: 16
    property color color: "#1c1c1e"

    readonly property bool known: TanuIcons.has(name)

    implicitWidth: size
    implicitHeight: size

    Text {
        anchors.centerIn: parent
        visible: icon.known
        text: TanuIcons.glyph(icon.name)
        font.family: TanuIcons.fontFamily
        font.pixelSize: icon.size
        color: icon.color
    }

    Rectangle {
        visible: !icon.known
        anchors.fill: parent
        color: "transparent"
        border.color: "#e5007e"
        border.width: 1
        Rectangle {
            anchors.centerIn: parent
            width: parent.width * 1.3
            height: 1
            rotation: 45
            color: "#e5007e"
        }
    }
}
