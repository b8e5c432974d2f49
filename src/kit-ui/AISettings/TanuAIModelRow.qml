import QtQuick
import TanuKit

// One model of the list: name with badges, vendor, summary, price tier,
// memory or size, and capabilities; marked while it is the configured model.
Rectangle {
    id: rowItem
    property var row
    property var card
    signal picked()

    objectName: "modelRow:" + row.id
    height: content.implicitHeight + 16
    radius: 9
    color: row.selected ? TanuGlass.surface3 : TanuGlass.surface1
    border.width: 1
    border.color: row.selected ? Qt.alpha(card.accentColor, 0.8) : TanuGlass.borderSubtle

    Column {
        id: content
        x: 10; y: 8
        width: parent.width - 20
        spacing: 5
        Item {
            width: parent.width
            height: Math.max(name.implicitHeight, 16)
            Row {
                spacing: 6
                width: parent.width - trailing.width - 4
                Text {
                    id: name
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - badges.width - 6)
                    text: rowItem.row.name
                    elide: Text.ElideRight
                    font: TanuTextStyle.sized(12, Font.DemiBold)
                    color: TanuGlass.textPrimary
                }
                Row {
                    id: badges
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Repeater {
                        model: rowItem.row.badges
                        TanuAIChip {
                            required property var modelData
                            text: modelData.text
                            tint: rowItem.card.roleColor(modelData.role)
                        }
                    }
                }
            }
            Row {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: rowItem.row.vendor
                    font: TanuTextStyle.sized(10.5, Font.Medium)
                    color: TanuGlass.textMuted
                }
                TanuIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: rowItem.row.selected
                    name: "checkmark.circle.fill"
                    size: 13
                    color: rowItem.card.accentColor
                }
            }
        }
        Text {
            visible: text.length > 0
            width: parent.width
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            text: rowItem.row.summary
            font: TanuTextStyle.sized(11, Font.Normal)
            color: TanuGlass.textSecondary
        }
        TanuFlowLayout {
            width: parent.width
            spacing: 5
            lineSpacing: 4
            Repeater {
                model: rowItem.row.chips
                TanuAIChip {
                    required property var modelData
                    text: modelData.text
                    tint: rowItem.card.roleColor(modelData.role)
                }
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: rowItem.picked()
    }
}
