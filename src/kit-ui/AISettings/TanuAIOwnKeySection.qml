import QtQuick
import TanuKit

// The provider tiles and, for the own-key provider, the key field with Save
// and Clear; for the credits provider a note on the account.
TanuAIDisclosureCard {
    id: section
    property var card
    property TanuAIUnifiedSettingsUIState ui

    objectName: "ownKeySection"
    title: card.i18n.t("Use my own API key / provider (Optional)", "Kendi API anahtarımı kullanmak istiyorum (İsteğe bağlı)")
    expanded: ui.showOwnKeySection
    onToggled: ui.showOwnKeySection = !ui.showOwnKeySection

    Column {
        width: parent.width
        spacing: 11

        Item {
            width: parent.width
            height: Math.max(intro.implicitHeight, tanuMind.visible ? tanuMind.implicitHeight : 0)
            Text {
                id: intro
                width: parent.width - (tanuMind.visible ? tanuMind.width + 8 : 0)
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.Wrap
                text: card.i18n.t("Choose whether to use Tanuforge Credits, your own API key, or local Ollama.",
                             "Tanuforge kredisi yerine kendi API anahtarınızı veya yerel Ollama motorunu seçebilirsiniz.")
                font: TanuTextStyle.sized(11.5, Font.Normal)
                color: TanuGlass.textSecondary
            }
            TanuGlassButton {
                id: tanuMind
                objectName: "connectTanuMindButton"
                visible: !!card.connectTanuMind
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                font: TanuTextStyle.sized(11.5, Font.DemiBold)
                text: "⚡ " + card.i18n.t("Connect TanuMind", "TanuMind Bağla")
                onClicked: card.connectTanuMind()
            }
        }

        Row {
            id: tiles
            width: parent.width
            spacing: 8
            Repeater {
                model: ui.providerTiles
                Rectangle {
                    id: tile
                    required property var modelData
                    objectName: "providerTile:" + modelData.provider
                    width: (tiles.width - 16) / 3
                    height: tileColumn.implicitHeight + 20
                    radius: 10
                    color: modelData.selected ? TanuGlass.surface3 : TanuGlass.surface1
                    border.width: 1
                    border.color: modelData.selected ? Qt.alpha(card.accentColor, 0.85) : TanuGlass.borderSubtle
                    Column {
                        id: tileColumn
                        x: 10; y: 10
                        width: parent.width - 20
                        spacing: 4
                        Item {
                            width: parent.width
                            height: 16
                            TanuIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: tile.modelData.icon
                                size: 12
                                color: tile.modelData.selected ? card.accentColor : TanuGlass.textSecondary
                            }
                            TanuIcon {
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                visible: tile.modelData.selected
                                name: "checkmark.circle.fill"
                                size: 12
                                color: card.accentColor
                            }
                        }
                        Text {
                            width: parent.width
                            elide: Text.ElideRight
                            text: tile.modelData.title
                            font: TanuTextStyle.sized(12, Font.DemiBold)
                            color: TanuGlass.textPrimary
                        }
                        Text {
                            width: parent.width
                            elide: Text.ElideRight
                            text: tile.modelData.subtitle
                            font: TanuTextStyle.sized(10.5, Font.Normal)
                            color: TanuGlass.textSecondary
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: ui.selectProvider(tile.modelData.provider)
                    }
                }
            }
        }

        Rectangle { visible: ui.provider === "openAI"; width: parent.width; height: 1; color: TanuGlass.borderSubtle }

        // Own key.
        Column {
            objectName: "keyBlock"
            visible: ui.provider === "openAI"
            width: parent.width
            spacing: 6
            Item {
                width: parent.width
                height: keyTitle.implicitHeight
                Text {
                    id: keyTitle
                    text: card.i18n.t("API Key (Desktop Keyring)", "API Anahtarı (Masaüstü Anahtarlığı)")
                    font: TanuTextStyle.sized(11.5, Font.DemiBold)
                    color: TanuGlass.textSecondary
                }
                Row {
                    objectName: "savedBadge"
                    visible: ui.hasSavedAPIKey
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    TanuIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "checkmark.shield.fill"
                        size: 11
                        color: TanuGlass.success
                    }
                    Text {
                        text: card.i18n.t("Saved securely", "Güvenle kayıtlı")
                        font: TanuTextStyle.sized(11, Font.Medium)
                        color: TanuGlass.success
                    }
                }
            }
            Row {
                width: parent.width
                spacing: 8
                TanuGlassTextField {
                    id: keyField
                    objectName: "apiKeyField"
                    width: parent.width - save.width - (clearKey.visible ? clearKey.width + 8 : 0) - 8
                    anchors.verticalCenter: parent.verticalCenter
                    cornerRadius: 9
                    horizontalPadding: 10
                    verticalPadding: 7
                    echoMode: TextInput.Password
                    placeholderText: ui.keyPlaceholder
                    text: ui.apiKeyInput
                    onTextEdited: ui.apiKeyInput = text
                }
                TanuPrimaryButton {
                    id: save
                    objectName: "saveKeyButton"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: ui.canSaveKey
                    text: card.i18n.t("Save Key", "Kaydet")
                    onClicked: card.saveKey()
                }
                TanuGlassButton {
                    id: clearKey
                    objectName: "clearKeyButton"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: ui.hasSavedAPIKey && !!card.clearAPIKey
                    text: card.i18n.t("Clear", "Temizle")
                    onClicked: card.clearKey()
                }
            }
            Text {
                objectName: "keyFeedback"
                visible: text.length > 0
                text: ui.apiKeyFeedback
                font: TanuTextStyle.sized(11, Font.Normal)
                color: TanuGlass[ui.apiKeyFeedbackRole]
            }
        }

        // The credits provider needs no key.
        Row {
            objectName: "accountNote"
            visible: ui.provider === "tanuforgeCredits"
            spacing: 6
            TanuIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: ui.isSignedIn ? "checkmark.seal.fill" : "info.circle"
                size: 12
                color: ui.isSignedIn ? TanuGlass.success : card.accentColor
            }
            Text {
                text: ui.isSignedIn ? card.i18n.t("Connected automatically with your Tanuforge account.",
                                             "Tanuforge hesabınızla otomatik olarak çalışır.")
                                    : card.i18n.t("Sign in to Tanuforge above — no separate API key needed.",
                                             "Yukarıdan Tanuforge hesabınıza giriş yapın — ayrıca API anahtarı gerekmez.")
                font: TanuTextStyle.sized(11.5, Font.Normal)
                color: TanuGlass.textSecondary
            }
        }
    }
}
