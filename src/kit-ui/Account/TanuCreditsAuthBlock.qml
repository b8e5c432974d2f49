import QtQuick
import QtQuick.Controls
import TanuKit

// Connecting or switching the account: the browser sign-in, a device code
// approved in the browser, or a pasted connection code. Every flow is the
// store's; this block only shows what the store publishes.
Column {
    id: block
    // Texts read the language as a property, so bindings follow it.
    readonly property TanuTexts i18n: TanuTexts { language: block.language }
    property TanuCreditsAccountStore store
    property color accentColor: TanuGlass.accentViolet
    property string language: ""
    readonly property TanuCreditsAuthUIState uiState: authState

    spacing: 8

    TanuCreditsAuthUIState {
        id: authState
        store: block.store
        language: block.language
    }

    component Disclosure: MouseArea {
        id: disclosure
        property bool open: false
        property string label
        property real symbolSize: 10
        property color symbolColor: TanuGlass.textSecondary
        width: parent ? parent.width : 0
        height: discRow.implicitHeight
        cursorShape: Qt.PointingHandCursor
        Row {
            id: discRow
            spacing: 6
            TanuIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: disclosure.open ? "chevron.down" : "chevron.right"
                size: disclosure.symbolSize + 1
                color: disclosure.symbolColor
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: disclosure.label
                font: TanuTextStyle.sized(11, Font.Medium)
                color: TanuGlass.textSecondary
            }
        }
    }

    Disclosure {
        visible: block.store && block.store.isSignedIn
        open: authState.showReconnectOptions
        label: i18n.t("Switch Account", "Hesap Değiştir")
        onClicked: authState.showReconnectOptions = !authState.showReconnectOptions
    }

    Column {
        id: buttons
        visible: !(block.store && block.store.isSignedIn) || authState.showReconnectOptions
        width: parent.width
        spacing: 8
        readonly property bool signingIn: block.store && block.store.isSigningIn
        readonly property bool deviceWaiting: block.store && block.store.hasPendingDeviceSignIn

        TanuPrimaryButton {
            text: (buttons.signingIn && !buttons.deviceWaiting ? "⟳  " : "")
                  + i18n.t("Sign In via Browser ↗", "Tarayıcı Üzerinden Giriş Yap ↗")
            enabled: !buttons.signingIn
            onClicked: block.store.startOneClickSignIn()
        }

        Row {
            visible: buttons.signingIn
            width: parent.width
            spacing: 8
            BusyIndicator { width: 16; height: 16; running: parent.visible; anchors.verticalCenter: parent.verticalCenter }
            Text {
                id: waitingText
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 24 - openBrowser.width - cancelButton.width - 24
                wrapMode: Text.Wrap
                text: buttons.deviceWaiting
                      ? i18n.t("Waiting for device approval in browser…", "Tarayıcıda cihaz onayı bekleniyor…")
                      : i18n.t("Complete sign-in in your browser…", "Tarayıcıda oturum açmayı tamamlayın…")
                font: TanuTextStyle.sized(11, Font.Normal)
                color: TanuGlass.textSecondary
            }
            TanuGlassButton {
                id: openBrowser
                visible: authState.canOpenConnectURL
                width: visible ? implicitWidth : 0
                text: i18n.t("Open Browser ↗", "Tarayıcıda Aç ↗")
                onClicked: authState.openConnectURL()
            }
            TanuGlassButton {
                id: cancelButton
                text: i18n.t("Cancel", "İptal")
                onClicked: block.store.cancelPendingSignIn()
            }
        }

        Row {
            visible: buttons.deviceWaiting
            spacing: 8
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: code.implicitWidth + 20
                height: code.implicitHeight + 10
                radius: 8
                color: TanuGlass.surface2
                Text {
                    id: code
                    anchors.centerIn: parent
                    text: block.store ? block.store.pendingDeviceUserCode : ""
                    font.family: "DejaVu Sans Mono"
                    font.pixelSize: 14
                    font.bold: true
                    color: block.accentColor
                }
            }
            TanuGlassButton {
                text: authState.copiedCode ? i18n.t("Copied", "Kopyalandı") : i18n.t("Copy", "Kopyala")
                onClicked: authState.copyCode()
            }
            TanuGlassButton {
                visible: authState.verificationAddress.length > 0
                text: i18n.t("Open ↗", "Aç ↗")
                onClicked: authState.openVerification()
            }
        }

        Disclosure {
            open: authState.showOtherOptions
            symbolSize: 9.5
            symbolColor: TanuGlass.textMuted
            label: i18n.t("Other sign-in options (Device Code, Connection Code)",
                               "Diğer giriş yöntemleri (Cihaz Kodu, Bağlantı Kodu)")
            onClicked: authState.showOtherOptions = !authState.showOtherOptions
        }

        TanuFlowLayout {
            visible: authState.showOtherOptions
            width: parent.width
            spacing: 7
            lineSpacing: 7
            TanuGlassButton {
                text: i18n.t("Device Code", "Cihaz Koduyla Bağlan")
                enabled: !buttons.signingIn
                onClicked: block.store.startDeviceSignIn()
            }
            TanuGlassButton {
                text: i18n.t("Connection Code", "Bağlantı Kodu Gir")
                isActive: authState.showManualToken
                onClicked: authState.showManualToken = !authState.showManualToken
            }
        }

        Row {
            visible: authState.showOtherOptions && authState.showManualToken
            width: parent.width
            spacing: 6
            TanuGlassTextField {
                id: tokenField
                width: parent.width - save.width - 6
                cornerRadius: 8
                horizontalPadding: 8
                verticalPadding: 6
                echoMode: TextInput.Password
                placeholderText: authState.manualTokenPlaceholder
                text: authState.manualTokenInput
                onTextEdited: authState.manualTokenInput = text
            }
            TanuPrimaryButton {
                id: save
                text: i18n.t("Save", "Kaydet")
                enabled: authState.manualTokenInput.trim().length > 0
                onClicked: authState.saveManualToken()
            }
        }
    }
}
