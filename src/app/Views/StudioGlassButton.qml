import QtQuick
import QtQuick.Controls

// A compact button of the studio's toolbars: the accent plate while active.
Button {
    id: control
    property bool active: false
    padding: 6
    font.pixelSize: 12
    contentItem: Label {
        text: control.text
        color: control.enabled ? (control.active ? "#140e0a" : "#f4ede6") : "#a8998c"
        font: control.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 7
        color: control.active ? "#e6850f" : (control.hovered ? "#3a2c22" : "#2a201a")
        border.color: "#3a2e26"
        opacity: control.enabled ? 1 : 0.5
    }
}
