import QtQuick
import TanuKit

// The wallet popover of a connected account: balance with held credits,
// spending near the daily cap, a warning, the caps editor open, an error.
Rectangle {
    width: 392
    height: 860
    color: "#0d0e1a"

    TanuCreditsAccountStore {
        id: accountStore
        Component.onCompleted: preview({
            signedIn: true,
            lastError: TanuLanguage.text("HTTP 503: The gateway is busy.", "HTTP 503: The gateway is busy."),
            profile: '{"email":"ada.lovelace@tanuforge.com","available_micros":2345678,"held_micros":500000,'
                   + '"credit_unit_micros":1000,"current_app_budget":{"app":"TanuPDF","daily_limit_credits":50,'
                   + '"spent_today_credits":42,"monthly_limit_credits":1234.5,"spent_month_credits":310,"near_limit":true},'
                   + '"budget_warnings":[{"kind":"daily","severity":"warning","app":"TanuPDF","message":"TanuPDF used 84% of its daily cap."}]}'
        })
    }

    TanuCreditsWalletPopover {
        id: wallet
        x: 20
        y: 20
        store: accountStore
        Component.onCompleted: editorOpener.start()
    }
    Timer {
        id: editorOpener
        interval: 10
        onTriggered: {
            // Open the caps editor the way a click on its header does.
            var editor = findEditor(wallet)
            if (editor) editor.uiState.toggle()
        }
        function findEditor(item) {
            for (var i = 0; i < item.children.length; ++i) {
                var child = item.children[i]
                if (child.uiState !== undefined && child.uiState.saveCaps !== undefined) return child
                var found = findEditor(child)
                if (found) return found
            }
            return null
        }
    }
}
