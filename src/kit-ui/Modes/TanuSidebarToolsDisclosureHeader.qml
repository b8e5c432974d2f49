import QtQuick
import TanuKit

// The clickable header of a collapsible group of sidebar tools: a chevron,
// the title and, while collapsed, a short badge. Tapping asks the host to
// open or close the group through `toggle()`.
Item {
    id: header

    property string title
    property bool isExpanded: true
    property string badge
    property color tint: TanuGlass.textSecondary

    readonly property bool badgeShown: !isExpanded && badge.length > 0

    signal toggle()

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 8

    Row {
        id: row
        x: 10
        width: header.width - 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Item {
            width: 12
            height: chevron.height
            anchors.verticalCenter: parent.verticalCenter
            TanuIcon {
                id: chevron
                anchors.centerIn: parent
                name: header.isExpanded ? "chevron.down" : "chevron.right"
                size: 10
                color: header.tint
            }
        }
        Text {
            id: titleText
            anchors.verticalCenter: parent.verticalCenter
            text: header.title
            textFormat: Text.PlainText
            font.family: "DejaVu Sans Mono"
            font.weight: Font.Bold
            font.pointSize: TanuTextStyle.sized(9.5).pointSize
            color: header.tint
            maximumLineCount: 1
            elide: Text.ElideRight
            width: Math.min(implicitWidth, row.width - 18 - (badgeItem.visible ? badgeItem.width + 6 : 0))
        }
        Item {
            // The flexible space before the badge.
            height: 1
            width: Math.max(0, row.width - 12 - 6 - titleText.width - (badgeItem.visible ? 6 + badgeItem.width + 6 : 0))
        }
        Rectangle {
            id: badgeItem
            visible: header.badgeShown
            anchors.verticalCenter: parent.verticalCenter
            width: badgeText.implicitWidth + 11
            height: badgeText.implicitHeight + 3
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.07)
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: header.badge
                textFormat: Text.PlainText
                font.family: "DejaVu Sans Mono"
                font.weight: Font.Bold
                font.pointSize: TanuTextStyle.sized(9.5).pointSize
                color: TanuGlass.textMuted
            }
        }
    }

    TapHandler { onTapped: header.toggle() }
}
