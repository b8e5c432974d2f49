import QtQuick
import TanuKit

// A header that starts to the right of the window buttons and moves the
// window from its empty parts (the window manager's move; a double click does
// what the desktop's titlebar double-click setting says). Controls inside
// keep their own clicks.
Item {
    id: bar

    property TanuUnifiedTitlebar titlebar
    property real minHeight: 52
    property real trailingPadding: 12
    property real verticalPadding: 8
    property color backgroundColor: "transparent"
    default property alias content: holder.data
    readonly property alias contentArea: holder
    readonly property alias dragArea: drag

    z: 1
    implicitHeight: Math.max(minHeight, holder.childrenRect.height + 2 * verticalPadding)

    Rectangle {
        anchors.fill: parent
        color: bar.backgroundColor
    }
    TanuWindowDragArea {
        id: drag
        anchors.fill: parent
    }
    Item {
        id: holder
        x: bar.titlebar ? bar.titlebar.leadingClearance : 93
        y: bar.verticalPadding
        width: Math.max(0, bar.width - x - bar.trailingPadding)
        height: Math.max(0, bar.height - 2 * bar.verticalPadding)
    }
}
