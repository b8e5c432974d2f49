import QtQuick
import QtTest
import TanuKit

Item {
    width: 800
    height: 900

    TanuCreditsAccountStore { id: connected }
    TanuCreditsAccountStore { id: signedOut }

    TanuCreditsHeaderPill { id: pill; store: connected; language: "en" }
    TanuCreditsWalletPopover { id: wallet; x: 400; store: connected; language: "tr" }
    TanuCreditsWalletPopover { id: empty; x: 400; y: 600; store: signedOut; language: "en" }

    function texts(item, out) {
        if (item.text !== undefined && item.visible && String(item.text).length > 0) out.push(String(item.text))
        for (var i = 0; i < item.children.length; ++i) texts(item.children[i], out)
        if (item.contentItem && item.contentItem !== item) texts(item.contentItem, out)
        return out
    }

    TestCase {
        name: "TanuCreditsViews"
        when: windowShown

        function init() {
            signedOut.preview({ signedIn: false })
            connected.preview({ signedIn: true, profile: '{"email":"a@b.example","available_micros":12500000,'
                + '"current_app_budget":{"app":"TanuPDF","daily_limit_credits":50,"spent_today_credits":12},'
                + '"budget_warnings":[{"kind":"k","severity":"critical","message":"Daily cap reached"}]}' })
        }

        function test_pillShowsBalanceAndHealth() {
            compare(pill.viewState.pillLabel, "12,500 cr")
            compare(pill.viewState.healthRole, "danger")
            verify(pill.viewState.showsWarningMark)
            compare(pill.viewState.pillTooltip, "12,500 cr · a@b.example — Daily cap reached")
            verify(texts(pill, []).indexOf("12,500 cr") >= 0)
            connected.preview({ signedIn: false })
            compare(pill.viewState.pillLabel, "Credits")
            verify(!pill.viewState.showsWarningMark)
        }

        function test_walletVariants() {
            var shown = texts(wallet, [])
            verify(shown.indexOf("12.500 kr") >= 0, shown)
            verify(shown.indexOf("12 / 50 kr (24%)") >= 0, shown)
            verify(shown.indexOf("Daily cap reached") >= 0, shown)
            verify(shown.indexOf("Çıkış") >= 0, shown)
            var none = texts(empty, [])
            verify(none.indexOf("Sign In via Browser ↗") >= 0, none)
            verify(none.indexOf("Sign Out") < 0, none)
            verify(none.indexOf("Manage in Portal ↗") >= 0, none)
        }
    }
}
