import QtQuick
import QtTest
import TanuKit

// The account section's states and the own-key section's host options, on
// sample store states (the live stores are exercised by the C++ card test).
Item {
    width: 1200
    height: 1800

    TanuCreditsAccountStore { id: account }
    TanuAIModelCatalogStore { id: models }
    QtObject {
        id: host
        property string provider: "openAI"
        property string model: "gpt-4o-mini"
        property int saves: 0
    }

    TanuAIUnifiedSettingsCard {
        id: card
        width: 544
        language: "en"
        creditsStore: account
        catalogStore: models
        provider: host.provider
        model: host.model
        hasSavedAPIKey: true
        saveAPIKey: function(key) { host.saves++; return true }
        onConfigEdited: (p, e, m) => { host.provider = p; host.model = m }
    }
    TanuAIUnifiedSettingsCard {
        id: withClear
        x: 600
        width: 544
        language: "en"
        creditsStore: account
        catalogStore: models
        provider: "openAI"
        hasSavedAPIKey: false
        saveAPIKey: function(key) { return true }
        clearAPIKey: function() { return true }
        connectTanuMind: function() {}
    }

    function find(item, name) {
        if (item.objectName === name) return item
        for (var i = 0; i < item.children.length; ++i) {
            var found = find(item.children[i], name)
            if (found) return found
        }
        return null
    }
    function shown(item, name) {
        var found = find(item, name)
        return found !== null && found.visible
    }

    TestCase {
        name: "TanuAIUnifiedSettingsCard"
        when: windowShown

        function init() {
            models.preview({})
            card.uiState.showOwnKeySection = true
            withClear.uiState.showOwnKeySection = true
        }

        function test_accountSectionStates_data() {
            return [
                { tag: "signed out", state: { signedIn: false }, badge: true, refresh: false, connected: false,
                  summary: false, error: false, dot: "textMuted" },
                { tag: "signed in without profile", state: { signedIn: true }, badge: false, refresh: true,
                  connected: false, summary: false, error: false, dot: "textMuted" },
                { tag: "no budget, no warnings", state: { signedIn: true, profile: '{"available_micros":5000000}' },
                  badge: false, refresh: true, connected: true, summary: false, error: false, dot: "success" },
                { tag: "warnings without a budget", state: { signedIn: true, lastError: "",
                  profile: '{"available_micros":5000000,"budget_warnings":[{"kind":"k","severity":"info","message":"m"}]}' },
                  badge: false, refresh: true, connected: true, summary: true, error: false, dot: "warning" },
                { tag: "an error", state: { signedIn: false, lastError: "HTTP 503" }, badge: true, refresh: false,
                  connected: false, summary: false, error: true, dot: "textMuted" },
            ]
        }
        function test_accountSectionStates(data) {
            account.preview(data.state)
            compare(shown(card, "notConnectedBadge"), data.badge)
            compare(shown(card, "refreshButton"), data.refresh)
            compare(shown(card, "creditsText"), data.connected)
            compare(shown(card, "spendingCapsRow"), data.connected)
            compare(shown(card, "signInLoader"), !data.connected)
            compare(shown(card, "budgetSummary"), data.summary)
            compare(shown(card, "errorBox"), data.error)
            compare(find(card, "healthDot").color, TanuGlass[data.dot])
        }

        function test_unitBelowOneAndNegativeBalance() {
            account.preview({ signedIn: true, profile: '{"available_micros":-2500000,"credit_unit_micros":0}' })
            compare(find(card, "dollarsText").text, "≈ $0.00")
            compare(find(card, "creditsText").text, "0 cr")
        }

        function test_clearAndTanuMindFollowTheHost() {
            // A saved key without a Clear operation: no Clear; Clear without a saved key: none either.
            compare(shown(card, "savedBadge"), true)
            compare(shown(card, "clearKeyButton"), false)
            compare(shown(withClear, "clearKeyButton"), false)
            compare(shown(card, "connectTanuMindButton"), false)
            compare(shown(withClear, "connectTanuMindButton"), true)
        }

        function test_keyBlockOnlyForTheOwnKeyProvider() {
            verify(shown(card, "keyBlock"))
            card.uiState.selectProvider("ollamaLocal")
            compare(host.provider, "ollamaLocal")
            compare(shown(card, "keyBlock"), false)
            compare(shown(card, "savedBadge"), false)
            compare(card.uiState.selectedCategory, "local")
            // Pressing the selected tile again writes the defaults again, replacing a picked model.
            card.uiState.applyModelSelection("tanuforge/tanuforge-doc-fast")
            compare(host.model, "tanuforge-doc-fast")
            card.uiState.selectProvider("openAI")
            card.uiState.selectProvider("openAI")
            compare(host.model, "gpt-4o-mini")
            verify(shown(card, "keyBlock"))
        }

        function test_onlyWhiteSpaceIsNotSaved() {
            card.uiState.apiKeyInput = " \n\t "
            compare(find(card, "saveKeyButton").enabled, false)
            card.saveKey()
            compare(host.saves, 0)
            card.uiState.apiKeyInput = ""
        }
    }
}
