import QtQuick
import QtQuick.Controls
import TanuKit

// The pocket view of the shared credits account: health, balance, this
// program's spending and caps, portal links, refresh and sign-out, the
// sign-in block and the last error.
Rectangle {
    id: popover
    // Texts read the language as a property, so bindings follow it.
    readonly property TanuTexts i18n: TanuTexts { language: walletState.resolvedLanguage }
    property TanuCreditsAccountStore store
    property color accentColor: TanuGlass.accentViolet
    property string language: ""

    // Its own width, which a popup holding it takes.
    implicitWidth: 352
    implicitHeight: content.implicitHeight + 28
    height: implicitHeight
    color: Qt.rgba(18 / 255, 21 / 255, 40 / 255, 0.97)

    TanuCreditsViewState {
        id: walletState
        store: popover.store
        language: popover.language
    }
    Component.onCompleted: walletState.appeared()

    component Divider: Rectangle { width: parent ? parent.width : 0; height: 1; color: TanuGlass.borderSubtle }

    Column {
        id: content
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 12

        Row {
            width: parent.width
            spacing: 8
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8; height: 8; radius: 4
                color: TanuGlass[walletState.healthRole]
            }
            Text {
                id: title
                anchors.verticalCenter: parent.verticalCenter
                text: i18n.t("Tanuforge Credits", "Tanuforge Kredisi")
                font: TanuTextStyle.sized(13.5, Font.Bold)
                color: TanuGlass.textPrimary
            }
            Item { width: content.width - title.width - 8 - refresh.width - 24; height: 1 }
            Item {
                id: refresh
                width: 18; height: 18
                anchors.verticalCenter: parent.verticalCenter
                BusyIndicator { anchors.fill: parent; visible: popover.store && popover.store.isRefreshing; running: visible }
                TanuIcon {
                    anchors.centerIn: parent
                    visible: !(popover.store && popover.store.isRefreshing)
                    name: "arrow.clockwise"
                    size: 13
                    color: TanuGlass.textSecondary
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: !(popover.store && popover.store.isRefreshing)
                    hoverEnabled: true
                    ToolTip.visible: containsMouse
                    ToolTip.text: i18n.t("Refresh", "Yenile")
                    onClicked: popover.store.refresh()
                }
            }
        }

        // Connected: balance, spending, caps, actions, switching accounts.
        Rectangle {
            visible: walletState.isConnected
            width: parent.width
            height: balance.implicitHeight + 20
            radius: 10
            color: TanuGlass.surface1
            border.width: 1
            border.color: TanuGlass.borderSubtle
            Column {
                id: balance
                x: 10; y: 10
                width: parent.width - 20
                spacing: 4
                Row {
                    spacing: 8
                    Text {
                        text: walletState.balanceText
                        font.family: TanuTextStyle.font("body", true).family
                        font.pixelSize: 22
                        font.bold: true
                        color: TanuGlass.textPrimary
                    }
                    Text {
                        anchors.baseline: parent.children[0].baseline
                        text: walletState.usdText
                        font: TanuTextStyle.font("callout", true)
                        color: TanuGlass.textSecondary
                    }
                }
                Row {
                    spacing: 6
                    width: parent.width
                    Text {
                        visible: text.length > 0
                        width: Math.min(implicitWidth, parent.width - held.implicitWidth - 6)
                        text: walletState.emailText
                        elide: Text.ElideMiddle
                        font: TanuTextStyle.sized(11.5, Font.Normal)
                        color: TanuGlass.textSecondary
                    }
                    Text {
                        id: held
                        visible: text.length > 0
                        text: walletState.heldText
                        font: TanuTextStyle.font("footnote", true)
                        color: TanuGlass.textMuted
                    }
                }
            }
        }
        TanuAppBudgetSummaryBlock { visible: walletState.isConnected; width: parent.width; viewState: walletState }
        Divider { visible: walletState.isConnected }
        TanuAppBudgetEditorBlock { visible: walletState.isConnected; width: parent.width; store: popover.store; language: popover.language }
        Divider { visible: walletState.isConnected }
        TanuFlowLayout {
            visible: walletState.isConnected
            width: parent.width
            spacing: 7
            lineSpacing: 7
            TanuPrimaryButton { text: i18n.t("Top Up ↗", "Kredi Yükle ↗"); onClicked: walletState.openTopUpPage() }
            TanuGlassButton {
                visible: walletState.showsPortalLinks
                text: i18n.t("Manage in Portal ↗", "Portalda Yönet ↗")
                onClicked: walletState.openBudgetsPage()
            }
            TanuGlassButton {
                text: i18n.t("Refresh", "Yenile")
                enabled: !(popover.store && popover.store.isRefreshing)
                onClicked: popover.store.refresh()
            }
            TanuGlassButton { text: i18n.t("Sign Out", "Çıkış"); onClicked: popover.store.signOut() }
        }

        // Not connected: the hint, the sign-in block, the portal.
        Text {
            visible: !walletState.isConnected
            width: parent.width
            wrapMode: Text.Wrap
            text: i18n.t("Connect your Tanuforge account once to share AI credits and per-app spending limits across all your devices.",
                              "Tek seferde Tanuforge hesabınızı bağlayarak tüm cihazlarınızda ortak AI kredisi ve uygulama bazlı harcama limiti kullanın.")
            font: TanuTextStyle.sized(11.5, Font.Normal)
            color: TanuGlass.textSecondary
        }
        TanuCreditsAuthBlock { width: parent.width; store: popover.store; accentColor: popover.accentColor; language: walletState.resolvedLanguage }
        Divider { visible: !walletState.isConnected && walletState.showsPortalLinks }
        TanuFlowLayout {
            visible: !walletState.isConnected && walletState.showsPortalLinks
            width: parent.width
            spacing: 7
            lineSpacing: 7
            TanuGlassButton { text: i18n.t("Top Up ↗", "Kredi Yükle ↗"); onClicked: walletState.openTopUpPage() }
            TanuGlassButton { text: i18n.t("Manage in Portal ↗", "Portalda Yönet ↗"); onClicked: walletState.openBudgetsPage() }
        }

        Rectangle {
            visible: popover.store && popover.store.lastError.length > 0
            width: parent.width
            height: errorText.implicitHeight + 16
            radius: 8
            color: Qt.alpha(TanuGlass.danger, 0.16)
            TanuIcon {
                x: 8; y: 9
                name: "exclamationmark.triangle.fill"
                size: 11
                color: TanuGlass.warning
            }
            Text {
                id: errorText
                x: 25; y: 8
                width: parent.width - 33
                wrapMode: Text.Wrap
                text: popover.store ? popover.store.lastError : ""
                font: TanuTextStyle.sized(11, Font.Normal)
                color: TanuGlass.textPrimary
            }
        }
    }
}
