import QtQuick
import TanuKit

// Up to four recommended models as tiles, the active model in a pill.
TanuGlassCard {
    id: section
    property var card
    property TanuAIUnifiedSettingsUIState ui

    padding: 16
    implicitHeight: column.implicitHeight + 2 * padding

    Column {
        id: column
        width: parent.width
        spacing: 11

        Item {
            width: parent.width
            height: Math.max(heading.implicitHeight, pill.height)
            Column {
                id: heading
                width: parent.width - pill.width - 8
                spacing: 2
                Text {
                    text: card.i18n.t("2. Quick Model Selection", "2. Hızlı Model Seçimi")
                    font: TanuTextStyle.sized(13.5, Font.Bold)
                    color: TanuGlass.textPrimary
                }
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: card.i18n.t("Not sure which to pick? Auto selects the best model for each task.",
                                 "Emin değilseniz Otomatik seçeneği sizin için en uygun modeli seçer.")
                    font: TanuTextStyle.sized(11.5, Font.Normal)
                    color: TanuGlass.textSecondary
                }
            }
            Rectangle {
                id: pill
                objectName: "activePill"
                anchors.right: parent.right
                width: Math.min(pillText.implicitWidth + 18, section.width * 0.45)
                height: pillText.implicitHeight + 8
                radius: height / 2
                color: Qt.alpha(card.accentColor, 0.14)
                border.width: 1
                border.color: Qt.alpha(card.accentColor, 0.35)
                Text {
                    id: pillText
                    objectName: "activePillText"
                    x: 9
                    width: parent.width - 18
                    anchors.verticalCenter: parent.verticalCenter
                    text: ui.activeText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: TanuTextStyle.sized(11, Font.DemiBold)
                    color: card.accentColor
                }
            }
        }

        Grid {
            id: grid
            columns: 2
            columnSpacing: 8
            rowSpacing: 8
            width: parent.width
            Repeater {
                model: ui.quickPicks
                Rectangle {
                    id: tile
                    required property var modelData
                    objectName: "quickPick:" + modelData.id
                    width: (grid.width - 8) / 2
                    height: Math.max(84, tileColumn.implicitHeight + 22)
                    radius: 11
                    color: modelData.selected ? Qt.alpha(card.accentColor, 0.16) : TanuGlass.surface1
                    border.width: 1
                    border.color: modelData.selected ? Qt.alpha(card.accentColor, 0.8) : TanuGlass.borderSubtle
                    Column {
                        id: tileColumn
                        x: 11; y: 11
                        width: parent.width - 22
                        spacing: 5
                        Item {
                            width: parent.width
                            height: Math.max(tileTitle.implicitHeight, tileBadge.height)
                            Text {
                                id: tileTitle
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - tileBadge.width - 4
                                text: tile.modelData.title
                                elide: Text.ElideRight
                                font: TanuTextStyle.sized(12.5, Font.DemiBold)
                                color: TanuGlass.textPrimary
                            }
                            TanuAIChip {
                                id: tileBadge
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: tile.modelData.badge
                                tint: card.roleColor(tile.modelData.badgeRole)
                                horizontalPadding: 6.5
                                fillOpacity: 0.15
                            }
                        }
                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            text: tile.modelData.description
                            font: TanuTextStyle.sized(11, Font.Normal)
                            color: TanuGlass.textSecondary
                        }
                        Text {
                            width: parent.width
                            elide: Text.ElideRight
                            text: tile.modelData.name
                            font: TanuTextStyle.sized(10.5, Font.Medium)
                            color: TanuGlass.textMuted
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: ui.applyModelSelection(tile.modelData.id)
                    }
                }
            }
        }
    }
}
