import QtQuick
import QtQuick.Controls
import TanuKit

// Every model, searchable and narrowed by one category chip; a row picks its model.
TanuAIDisclosureCard {
    id: section
    property var card
    property TanuAIUnifiedSettingsUIState ui

    objectName: "allModelsSection"
    title: ui.allModelsTitle
    expanded: ui.showAllModels
    onToggled: ui.showAllModels = !ui.showAllModels

    Column {
        width: parent.width
        spacing: 10

        Rectangle {
            width: parent.width
            height: search.implicitHeight + 14
            radius: 9
            color: TanuGlass.surface2
            border.width: 1
            border.color: TanuGlass.borderSubtle
            TanuIcon {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                name: "magnifyingglass"
                size: 12
                color: TanuGlass.textMuted
            }
            TanuGlassTextField {
                id: search
                objectName: "modelSearchField"
                x: 26
                width: parent.width - 26 - (clear.visible ? 28 : 8)
                anchors.verticalCenter: parent.verticalCenter
                horizontalPadding: 4
                verticalPadding: 0
                background: null
                font: TanuTextStyle.sized(12)
                placeholderText: card.i18n.t("Search models (ChatGPT, Claude, Gemini, free…)",
                                        "Model ara (ChatGPT, Claude, Gemini, ücretsiz…)")
                text: ui.searchQuery
                onTextEdited: ui.searchQuery = text
            }
            TanuIcon {
                id: clear
                objectName: "clearSearchButton"
                visible: ui.searchQuery.length > 0
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                name: "xmark.circle.fill"
                size: 12
                color: TanuGlass.textMuted
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -4
                    onClicked: ui.searchQuery = ""
                }
            }
        }

        TanuFlowLayout {
            width: parent.width
            spacing: 6
            lineSpacing: 6
            Repeater {
                model: ui.categories
                Rectangle {
                    id: chip
                    required property var modelData
                    objectName: "category:" + modelData.raw
                    implicitWidth: chipText.implicitWidth + 20
                    implicitHeight: chipText.implicitHeight + 9
                    width: implicitWidth
                    height: implicitHeight
                    radius: height / 2
                    color: modelData.selected ? card.accentColor : TanuGlass.surface2
                    border.width: 1
                    border.color: modelData.selected ? "transparent" : TanuGlass.borderSubtle
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: chip.modelData.title
                        font: TanuTextStyle.sized(11, chip.modelData.selected ? Font.DemiBold : Font.Medium)
                        color: chip.modelData.selected ? Qt.rgba(0, 0, 0, 0.9) : TanuGlass.textPrimary
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: ui.selectedCategory = chip.modelData.raw
                    }
                }
            }
        }

        ScrollView {
            id: scroller
            objectName: "modelList"
            visible: ui.filteredRows.length > 0
            width: parent.width
            height: Math.max(160, Math.min(260, list.implicitHeight + 4))
            clip: true
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn
            Column {
                id: list
                y: 2
                width: scroller.width - 12
                spacing: 6
                Repeater {
                    model: ui.filteredRows
                    TanuAIModelRow {
                        required property var modelData
                        width: list.width
                        row: modelData
                        card: section.card
                        onPicked: ui.applyModelSelection(modelData.id)
                    }
                }
            }
        }
        Text {
            objectName: "noModelsText"
            visible: ui.filteredRows.length === 0
            topPadding: 12
            bottomPadding: 12
            text: card.i18n.t("No models match this filter.", "Bu filtreyle eşleşen model bulunamadı.")
            font: TanuTextStyle.sized(11.5, Font.Normal)
            color: TanuGlass.textMuted
        }
    }
}
