import QtQuick
import QtQuick.Controls
import TanuKit

// The AI settings card's account section: health, balance with top-up,
// spending and sign-out, this program's spending and caps, or the sign-in
// block; the account's last error below.
TanuGlassCard {
    id: section
    property var card
    property TanuAIUnifiedSettingsUIState ui
    readonly property TanuCreditsAccountStore store: ui ? ui.creditsStore : null
    readonly property bool refreshing: store !== null && store.isRefreshing

    padding: 16
    implicitHeight: column.implicitHeight + 2 * padding

    TanuCreditsViewState {
        id: credits
        store: section.store
        language: section.ui ? section.ui.resolvedLanguage : ""
    }

    component Divider: Rectangle { width: parent ? parent.width : 0; height: 1; color: TanuGlass.borderSubtle }

    Column {
        id: column
        width: parent.width
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(headerTitle.implicitHeight, refresh.visible ? refresh.implicitHeight : badge.height)
            Rectangle {
                objectName: "healthDot"
                anchors.verticalCenter: parent.verticalCenter
                width: 9; height: 9; radius: 4.5
                color: TanuGlass[credits.healthRole]
            }
            Text {
                id: headerTitle
                x: 17
                anchors.verticalCenter: parent.verticalCenter
                text: card.i18n.t("1. Tanuforge Account (Easiest Way)", "1. Tanuforge Hesabı (En Kolay Yol)")
                font: TanuTextStyle.sized(13.5, Font.Bold)
                color: TanuGlass.textPrimary
            }
            TanuGlassButton {
                id: refresh
                objectName: "refreshButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: ui.isSignedIn
                enabled: !section.refreshing
                font: TanuTextStyle.sized(11.5, Font.Medium)
                text: section.refreshing ? " " : "⟳ " + card.i18n.t("Refresh", "Yenile")
                onClicked: section.store.refresh()
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 14; height: 14
                    visible: section.refreshing
                    running: visible
                }
            }
            TanuAIChip {
                id: badge
                objectName: "notConnectedBadge"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: !ui.isSignedIn
                text: card.i18n.t("Not connected", "Bağlı değil")
                pointSize: 11
                horizontalPadding: 9
                verticalPadding: 3
                tint: TanuGlass.textSecondary
                color: TanuGlass.surface2
            }
        }

        // Connected: balance and actions.
        Item {
            visible: ui.isConnected
            width: parent.width
            height: Math.max(balance.implicitHeight, actions.implicitHeight)
            Column {
                id: balance
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                Row {
                    spacing: 8
                    Text {
                        id: creditsText
                        objectName: "creditsText"
                        text: credits.balanceText
                        font.family: TanuTextStyle.font("body", true).family
                        font.pixelSize: 21
                        font.bold: true
                        color: TanuGlass.textPrimary
                    }
                    Text {
                        objectName: "dollarsText"
                        anchors.baseline: creditsText.baseline
                        text: credits.usdText
                        font: TanuTextStyle.font("callout", true)
                        color: TanuGlass.textSecondary
                    }
                }
                Text {
                    visible: text.length > 0
                    text: credits.emailText
                    font: TanuTextStyle.sized(11.5, Font.Normal)
                    color: TanuGlass.textSecondary
                }
            }
            Row {
                id: actions
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                TanuPrimaryButton {
                    objectName: "topUpButton"
                    text: card.i18n.t("Top Up ↗", "Kredi Yükle ↗")
                    onClicked: ui.openTopUpPage()
                }
                TanuGlassButton {
                    objectName: "spendingButton"
                    visible: ui.showsSpendingLink
                    text: card.i18n.t("Spending ↗", "Harcama Özeti ↗")
                    onClicked: ui.openBudgetsPage()
                }
                TanuGlassButton {
                    objectName: "signOutButton"
                    text: card.i18n.t("Sign Out", "Çıkış")
                    onClicked: section.store.signOut()
                }
            }
        }
        Divider { visible: ui.showsBudgetSummary }
        TanuAppBudgetSummaryBlock {
            objectName: "budgetSummary"
            visible: ui.showsBudgetSummary
            width: parent.width
            viewState: credits
        }
        MouseArea {
            objectName: "spendingCapsRow"
            visible: ui.isConnected
            width: parent.width
            height: capsTitle.implicitHeight
            cursorShape: Qt.PointingHandCursor
            onClicked: ui.showBudgetEditor = !ui.showBudgetEditor
            Row {
                spacing: 5
                TanuIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: ui.showBudgetEditor ? "chevron.down" : "chevron.right"
                    size: 9.5
                    color: TanuGlass.textMuted
                }
                Text {
                    id: capsTitle
                    text: card.i18n.t("Spending limits & low-balance alerts", "Harcama limiti ve düşük bakiye uyarısı")
                    font: TanuTextStyle.sized(11.5, Font.Medium)
                    color: TanuGlass.textSecondary
                }
            }
        }
        Loader {
            objectName: "budgetEditorLoader"
            active: ui.isConnected && ui.showBudgetEditor
            visible: active
            width: parent.width
            sourceComponent: TanuAppBudgetEditorBlock {
                width: parent ? parent.width : 0
                store: section.store
                language: ui.resolvedLanguage
                embedded: true
            }
        }

        // Not connected: one sentence and the sign-in block.
        Text {
            visible: !ui.isConnected
            width: parent.width
            wrapMode: Text.Wrap
            text: card.i18n.t("Use all AI models right away with one account — no API keys or technical setup needed.",
                         "API anahtarı veya teknik kurulum gerekmeden tek hesapla tüm AI modellerini hemen kullanın.")
            font: TanuTextStyle.sized(12, Font.Normal)
            color: TanuGlass.textSecondary
        }
        Loader {
            objectName: "signInLoader"
            active: !ui.isConnected
            visible: active
            width: parent.width
            sourceComponent: TanuCreditsAuthBlock {
                width: parent ? parent.width : 0
                store: section.store
                accentColor: card.accentColor
                language: ui.resolvedLanguage
            }
        }

        Rectangle {
            objectName: "errorBox"
            visible: ui.lastError.length > 0
            width: parent.width
            height: errorText.implicitHeight + 18
            radius: 8
            color: Qt.alpha(TanuGlass.danger, 0.16)
            TanuIcon {
                x: 9; y: 10
                name: "exclamationmark.triangle.fill"
                size: 11
                color: TanuGlass.warning
            }
            Text {
                id: errorText
                x: 26; y: 9
                width: parent.width - 35
                wrapMode: Text.Wrap
                text: ui.lastError
                font: TanuTextStyle.sized(11.5, Font.Normal)
                color: TanuGlass.textPrimary
            }
        }
    }
}
