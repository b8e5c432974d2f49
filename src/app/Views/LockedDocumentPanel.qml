import QtQuick
import QtQuick.Controls
import TanuKit
import TanuStudio

// In place of the canvas while the document is password-protected: the
// password field and the unlock button. Every attempt empties the field.
TanuGlassCard {
    id: card
    readonly property TanuTexts i18n: TanuTexts { language: studio.language }
    function unlock() {
        var password = studio.tools.unlockPasswordInput
        studio.unlockActiveDocumentText(password)
        studio.tools.unlockPasswordInput = ""
    }

    padding: 28
    cornerRadius: 16

    Column {
        spacing: 14
        TanuIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "lock.shield.fill"
            size: 40
            color: StudioStyle.accent
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: i18n.t("This PDF is Password-Protected", "Bu PDF Parola Korumalı")
            font: TanuTextStyle.sized(15, Font.DemiBold)
            color: TanuGlass.textPrimary
        }
        TanuGlassTextField {
            objectName: "passwordField"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 260
            echoMode: TextInput.Password
            placeholderText: i18n.t("Enter password to unlock", "Kilidi açmak için parolayı girin")
            text: studio.tools.unlockPasswordInput
            onTextEdited: studio.tools.unlockPasswordInput = text
            onAccepted: card.unlock()
        }
        TanuPrimaryButton {
            objectName: "unlockButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: i18n.t("Unlock Document", "Belge Kilidini Aç")
            enabled: studio.tools.unlockPasswordInput.length > 0
            onClicked: card.unlock()
        }
    }
}
