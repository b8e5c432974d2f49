import QtQuick
import QtQuick.Controls
import TanuKit

// The catalog's state with a forced update, and the endpoint and model of
// the setting as free text.
TanuAIDisclosureCard {
    id: section
    property var card
    property TanuAIUnifiedSettingsUIState ui
    readonly property bool syncing: ui.catalogStore !== null && ui.catalogStore.isSyncing

    objectName: "advancedSection"
    title: card.i18n.t("Advanced settings (Catalog sync & manual endpoint)", "Gelişmiş ayarlar (Katalog güncelleme ve özel uç nokta)")
    expanded: ui.showAdvancedSettings
    onToggled: ui.showAdvancedSettings = !ui.showAdvancedSettings

    Column {
        width: parent.width
        spacing: 10

        Item {
            width: parent.width
            height: update.implicitHeight
            Text {
                objectName: "catalogStatus"
                width: parent.width - update.width - 8
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                text: ui.catalogStatusText
                font: TanuTextStyle.sized(11, Font.Normal)
                color: TanuGlass.textSecondary
            }
            TanuGlassButton {
                id: update
                objectName: "updateModelListButton"
                anchors.right: parent.right
                enabled: !section.syncing
                leftPadding: section.syncing ? 30 : 11
                text: (section.syncing ? "" : "⟲ ") + card.i18n.t("Update Model List", "Model Listesini Güncelle")
                onClicked: ui.updateModelList()
                BusyIndicator {
                    objectName: "syncIndicator"
                    x: 9
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16; height: 16
                    visible: section.syncing
                    running: visible
                }
            }
        }
        Rectangle { width: parent.width; height: 1; color: TanuGlass.borderSubtle }
        Column {
            id: manual
            width: parent.width
            spacing: 8
            // 72 points, wider when a label needs it (Turkish "Model Kimliği").
            readonly property real labelWidth: Math.max(72, Math.ceil(endpointMetrics.advanceWidth),
                                                        Math.ceil(modelMetrics.advanceWidth))
            TextMetrics { id: endpointMetrics; font: TanuTextStyle.sized(11.5, Font.Medium); text: card.i18n.t("Endpoint", "Uç Nokta") }
            TextMetrics { id: modelMetrics; font: TanuTextStyle.sized(11.5, Font.Medium); text: card.i18n.t("Model ID", "Model Kimliği") }
            Text {
                text: card.i18n.t("Manual Endpoint & Model Override", "Manuel Uç Nokta & Model Ayarı")
                font: TanuTextStyle.sized(11, Font.DemiBold)
                color: TanuGlass.textSecondary
            }
            Repeater {
                model: [
                    { key: "endpoint", label: card.i18n.t("Endpoint", "Uç Nokta") },
                    { key: "model", label: card.i18n.t("Model ID", "Model Kimliği") }
                ]
                Row {
                    required property var modelData
                    width: parent.width
                    spacing: 10
                    Text {
                        width: manual.labelWidth
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.label
                        elide: Text.ElideRight
                        font: TanuTextStyle.sized(11.5, Font.Medium)
                        color: TanuGlass.textSecondary
                    }
                    TanuGlassTextField {
                        objectName: modelData.key + "Field"
                        width: parent.width - manual.labelWidth - 10
                        cornerRadius: 8
                        horizontalPadding: 9
                        verticalPadding: 6
                        font: TanuTextStyle.font("callout", true)
                        placeholderText: modelData.key === "endpoint" ? ui.endpointPlaceholder : ui.modelPlaceholder
                        text: modelData.key === "endpoint" ? ui.endpointURL : ui.model
                        onTextEdited: modelData.key === "endpoint" ? ui.editEndpoint(text) : ui.editModel(text)
                    }
                }
            }
        }
    }
}
