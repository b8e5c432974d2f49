import QtQuick
import TanuKit

// The glass controls in their states on a dark ground.
Rectangle {
    id: scene
    width: 620
    height: 470
    color: "#15122a"
    property int settleMilliseconds: 400

    readonly property TanuTexts i18n: TanuTexts {}

    Column {
        x: 20
        y: 20
        spacing: 16

        TanuGlassCard {
            padding: 16
            cornerRadius: 14
            Column {
                spacing: 12
                Text { text: i18n.t("Buttons", "Düğmeler"); font: TanuTextStyle.headline; color: TanuGlass.textPrimary }
                Row {
                    spacing: 10
                    TanuPrimaryButton { text: i18n.t("Send", "Gönder") }
                    TanuPrimaryButton { text: i18n.t("Pressed", "Basılı"); down: true }
                    TanuPrimaryButton { text: i18n.t("Disabled", "Devre dışı"); enabled: false }
                    TanuPrimaryButton { id: focusedPrimary; text: i18n.t("Focused", "Odakta") }
                }
                Row {
                    spacing: 10
                    TanuGlassButton { text: i18n.t("Cancel", "Vazgeç") }
                    TanuGlassButton { text: i18n.t("Active", "Etkin"); isActive: true }
                    TanuGlassButton { text: i18n.t("Pressed", "Basılı"); down: true }
                    TanuGlassButton { text: i18n.t("Disabled", "Devre dışı"); enabled: false }
                }
                Row {
                    spacing: 10
                    TanuGlassTextField { width: 220; placeholderText: i18n.t("Your e-mail address", "E-posta adresiniz") }
                    TanuGlassTextField { width: 220; text: "tanu@example.com" }
                }
            }
        }

        TanuGlassCard {
            width: 580
            padding: 14
            cornerRadius: 12
            Column {
                width: parent.width
                spacing: 8
                Text { text: i18n.t("Flow layout", "Akış düzeni"); font: TanuTextStyle.headline; color: TanuGlass.textPrimary }
                TanuFlowLayout {
                    width: parent.width
                    spacing: 8
                    lineSpacing: 8
                    Repeater {
                        model: ["Claude", "GPT-4o", "Gemini 2.5 Pro", "Llama", "Mistral Large", "DeepSeek",
                                i18n.t("Vision", "Görüntü"), i18n.t("Long context", "Uzun bağlam"),
                                i18n.t("Fast", "Hızlı"), i18n.t("Cheap", "Ucuz"), "Qwen", "Grok"]
                        TanuGlassButton { text: modelData; isActive: index % 3 === 0 }
                    }
                }
            }
        }

        Row {
            spacing: 14
            TanuToastBanner { message: i18n.t("Saved to Downloads", "İndirilenler klasörüne kaydedildi") }
            TanuToastBanner { message: i18n.t("The file could not be read", "Dosya okunamadı"); isError: true }
        }
    }

    // Keyboard focus once the window is active.
    Timer {
        interval: 50
        running: true
        onTriggered: focusedPrimary.forceActiveFocus(Qt.TabFocusReason)
    }
}
