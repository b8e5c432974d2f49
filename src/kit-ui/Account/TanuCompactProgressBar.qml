import QtQuick
import TanuKit

// A thin capsule showing how much of a cap is spent; any spending at all
// keeps a 4-point fill visible.
Item {
    id: bar
    property real ratio: 0
    property color tint: TanuGlass.success

    implicitHeight: 5
    height: 5

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: TanuGlass.surface2
    }
    Rectangle {
        height: parent.height
        radius: height / 2
        color: bar.tint
        width: TanuCreditsFormat.progressFillWidth(bar.ratio, bar.width)
        visible: width > 0
    }
}
