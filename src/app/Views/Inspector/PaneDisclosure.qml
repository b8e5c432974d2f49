import QtQuick
import TanuKit

// A section that opens and closes under its header (a chevron, a symbol and
// the title); the content lies 8 points below the header while expanded.
Column {
    id: section

    property string title
    property string iconName
    property bool expanded: false
    signal toggled()
    default property alias content: body.data

    spacing: 0

    Item {
        id: header
        objectName: section.objectName + "Header"
        width: section.width
        height: headerRow.implicitHeight + 4
        Row {
            id: headerRow
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            TanuIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: section.expanded ? "chevron.down" : "chevron.right"
                size: 11
                color: TanuGlass.textSecondary
            }
            TanuIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: section.iconName
                size: 13
                color: TanuGlass.textPrimary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: section.title
                font: TanuTextStyle.sized(10, Font.DemiBold)
                color: TanuGlass.textPrimary
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: section.toggled()
        }
    }

    Item {
        visible: section.expanded
        width: section.width
        height: visible ? 8 : 0
    }

    Column {
        id: body
        visible: section.expanded
        width: section.width
        spacing: 8
    }
}
