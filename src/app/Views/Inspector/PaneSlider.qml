import QtQuick
import QtQuick.Templates as T
import TanuKit
import TanuStudio

// A slider of the inspector panes, tinted with the amber accent. It shows the
// value it is given as it is; what a move writes is the pane's business
// (`onMoved`), which keeps it on the steps and inside the range.
T.Slider {
    id: control

    implicitWidth: 200
    implicitHeight: 20
    snapMode: T.Slider.NoSnap
    opacity: enabled ? 1 : 0.45

    background: Item {
        x: control.leftPadding
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: control.availableWidth
        height: 4
        Rectangle {
            anchors.fill: parent
            radius: 2
            color: TanuGlass.surface3
        }
        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: InspectorPanes.accent
        }
    }

    handle: Rectangle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: 14
        height: 14
        radius: 7
        color: control.pressed ? "#e8e8e8" : "white"
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.25)
    }
}
