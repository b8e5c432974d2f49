import QtQuick
import QtQuick.Controls

// In place of the canvas while the document is password-protected: the
// password field and the unlock button. Unlocking empties the field first.
Rectangle {
    function t(en, tr) { studio.language; return texts.t(en, tr) }
    function unlock() {
        var password = studio.unlockPasswordInput
        studio.unlockPasswordInput = ""
        studio.unlockActiveDocumentText(password)
    }

    implicitWidth: 380
    implicitHeight: lockedColumn.implicitHeight + 56
    radius: 16
    color: "#1d1510"
    border.color: "#3a2e26"
    Column {
        id: lockedColumn
        anchors.centerIn: parent
        spacing: 14
        Label { anchors.horizontalCenter: parent.horizontalCenter; text: "🔒"; font.pixelSize: 34; color: "#e6850f" }
        Label { anchors.horizontalCenter: parent.horizontalCenter; text: t("This PDF is password-protected", "Bu PDF parola korumalı"); color: "#f4ede6"; font.pixelSize: 16; font.bold: true }
        TextField {
            objectName: "passwordField"
            width: 260
            echoMode: TextInput.Password
            placeholderText: t("Password", "Parola")
            text: studio.unlockPasswordInput
            onTextEdited: studio.unlockPasswordInput = text
            onAccepted: unlock()
        }
        StudioGlassButton {
            objectName: "unlockButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: t("Unlock", "Kilidi Aç")
            active: true
            onClicked: unlock()
        }
    }
}
