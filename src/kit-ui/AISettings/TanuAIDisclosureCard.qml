import QtQuick
import TanuKit

// A section of the AI settings card that opens and closes from its header:
// a chevron, the title, and the content below while `expanded`.
TanuGlassCard {
    id: disclosure
    property string title
    property bool expanded: false
    signal toggled()
    default property alias body: inner.data

    padding: 12
    implicitHeight: column.implicitHeight + 2 * padding

    Column {
        id: column
        width: parent.width
        spacing: disclosure.expanded ? 12 : 0

        MouseArea {
            objectName: "disclosureHeader"
            width: parent.width
            height: Math.max(headerTitle.implicitHeight, 16)
            cursorShape: Qt.PointingHandCursor
            onClicked: disclosure.toggled()
            TanuIcon {
                width: 12
                anchors.verticalCenter: parent.verticalCenter
                name: disclosure.expanded ? "chevron.down" : "chevron.right"
                size: 10.5
                color: TanuGlass.textSecondary
            }
            Text {
                id: headerTitle
                x: 19
                width: parent.width - 19
                anchors.verticalCenter: parent.verticalCenter
                text: disclosure.title
                elide: Text.ElideRight
                font: TanuTextStyle.sized(12, Font.DemiBold)
                color: disclosure.expanded ? TanuGlass.textPrimary : TanuGlass.textSecondary
            }
        }
        Column {
            id: inner
            visible: disclosure.expanded
            width: parent.width
        }
    }
}
