import QtQuick
import QtQuick.Controls
import TanuKit

// The program's daily and monthly credit caps: a header that opens a panel
// with two fields, Save Caps and (when a cap is stored) Clear.
Column {
    id: block
    // Texts read the language as a property, so bindings follow it.
    readonly property TanuTexts i18n: TanuTexts { language: block.language }
    property TanuCreditsAccountStore store
    property string language: ""
    // Embedded under a header of its host: no header of its own, open at once.
    property bool embedded: false
    readonly property TanuBudgetEditorUIState uiState: editorState

    spacing: 8

    TanuBudgetEditorUIState {
        id: editorState
        store: block.store
        language: block.language
    }
    Component.onCompleted: if (block.embedded && !editorState.isExpanded) editorState.toggle()

    MouseArea {
        visible: !block.embedded
        width: parent.width
        height: header.implicitHeight
        cursorShape: Qt.PointingHandCursor
        onClicked: editorState.toggle()
        Row {
            id: header
            width: parent.width
            spacing: 6
            TanuIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: editorState.isExpanded ? "chevron.down" : "chevron.right"
                size: 11
                color: TanuGlass.textSecondary
            }
            Text {
                id: headerTitle
                anchors.verticalCenter: parent.verticalCenter
                text: i18n.t("App Spending Caps", "Uygulama Harcama Limitleri")
                font: TanuTextStyle.sized(11.5, Font.DemiBold)
                color: TanuGlass.textPrimary
            }
            Item { width: Math.max(0, block.width - headerTitle.width - headerAction.width - 29); height: 1 }
            Text {
                id: headerAction
                anchors.verticalCenter: parent.verticalCenter
                text: editorState.isExpanded ? i18n.t("Hide", "Gizle") : i18n.t("Edit", "Düzenle")
                font: TanuTextStyle.sized(11, Font.Medium)
                color: TanuGlass.textSecondary
            }
        }
    }

    Rectangle {
        visible: editorState.isExpanded
        width: parent.width
        height: panel.implicitHeight + 20
        radius: 10
        color: TanuGlass.surface1
        border.width: 1
        border.color: TanuGlass.borderSubtle

        Column {
            id: panel
            x: 10
            y: 10
            width: parent.width - 20
            spacing: 8

            Row {
                spacing: 8
                Repeater {
                    model: [
                        { label: i18n.t("Daily Cap (cr)", "Günlük Limit (kr)"), daily: true },
                        { label: i18n.t("Monthly Cap (cr)", "Aylık Limit (kr)"), daily: false }
                    ]
                    Column {
                        required property var modelData
                        spacing: 3
                        width: (panel.width - 8) / 2
                        Text {
                            text: modelData.label
                            font: TanuTextStyle.sized(10.5, Font.Medium)
                            color: TanuGlass.textSecondary
                        }
                        TanuGlassTextField {
                            width: parent.width
                            cornerRadius: 8
                            horizontalPadding: 8
                            verticalPadding: 5
                            placeholderText: i18n.t("Unlimited", "Limitsiz")
                            text: modelData.daily ? editorState.dailyLimitText : editorState.monthlyLimitText
                            onTextEdited: {
                                if (modelData.daily) editorState.dailyLimitText = text
                                else editorState.monthlyLimitText = text
                            }
                        }
                    }
                }
            }

            Text {
                visible: text.length > 0
                width: parent.width
                wrapMode: Text.Wrap
                text: editorState.validationError.length > 0 ? editorState.validationError : editorState.savedNotice
                font: TanuTextStyle.sized(11, Font.Normal)
                color: editorState.validationError.length > 0 ? TanuGlass.danger : TanuGlass.success
            }

            Row {
                spacing: 8
                BusyIndicator {
                    visible: editorState.isSaving
                    running: visible
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter
                }
                TanuPrimaryButton {
                    text: i18n.t("Save Caps", "Limitleri Kaydet")
                    enabled: !editorState.isSaving
                    onClicked: editorState.saveCaps()
                }
                TanuGlassButton {
                    visible: editorState.canClear
                    text: i18n.t("Clear", "Kaldır")
                    enabled: !editorState.isSaving
                    onClicked: editorState.clearCaps()
                }
            }
        }
    }
}
