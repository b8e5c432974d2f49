import QtQuick
import TanuKit

// The keyboard-focus ring of the glass controls: a 2-point accent outline just
// outside the control's shape.
Rectangle {
    property bool shown: false
    // The corner radius of the control's own shape.
    property real shapeRadius: 0

    anchors.fill: parent
    anchors.margins: -3
    radius: shapeRadius + 3
    visible: shown
    color: "transparent"
    border.width: 2
    border.color: TanuGlass.accentCyan
}
