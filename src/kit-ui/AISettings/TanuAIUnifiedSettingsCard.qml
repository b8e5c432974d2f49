// TanuAIUnifiedSettingsCard { creditsStore: TanuSharedStores.credits; catalogStore: TanuSharedStores.catalog; provider; endpointURL; model; hasSavedAPIKey; saveAPIKey: function(key) → bool, true only when stored (studio: function(k) { return studio.saveAIKeyText(k) }); clearAPIKey: function() → bool (null: no Clear); connectTanuMind (null: no button); accentColor; language ("" = current); onConfigEdited: (p, e, m) => studio.updateAIConfigText(p, e, m) — the three properties must read the stored setting back }
import QtQuick
import TanuKit

// The one place where a program sets up its language-model access: the
// account and credits, quick model picks, every model with search and
// filters, the provider with an own API key, and the catalog and manual
// endpoint. It edits the host's AI setting only through `configEdited` and
// hands a typed key to the host's `saveAPIKey`; it stores nothing itself.
Column {
    id: card

    property TanuCreditsAccountStore creditsStore
    property TanuAIModelCatalogStore catalogStore
    property string provider: "ollamaLocal"
    property string endpointURL: ""
    property string model: ""
    property bool hasSavedAPIKey: false
    property var saveAPIKey: null
    property var clearAPIKey: null
    property var connectTanuMind: null
    property color accentColor: TanuGlass.accentViolet
    property string language: ""
    readonly property TanuAIUnifiedSettingsUIState uiState: cardState

    signal configEdited(string provider, string endpointURL, string model)

    // Texts read the language as a property, so bindings follow it.
    readonly property TanuTexts i18n: TanuTexts { language: cardState.resolvedLanguage }
    function roleColor(role) { return role === "accent" ? card.accentColor : TanuGlass[role] }
    // Hands the trimmed key to the host; the card reports it saved (and
    // forgets it) only when the host says it was stored.
    function saveKey() {
        const key = cardState.trimmedKeyInput()
        if (key.length === 0 || !card.saveAPIKey) return
        let stored = false
        try { stored = card.saveAPIKey(key) === true } catch (e) { stored = false }
        cardState.finishKeySave(stored)
    }
    function clearKey() {
        if (!card.clearAPIKey) return
        let removed = false
        try { removed = card.clearAPIKey() !== false } catch (e) { removed = false }
        cardState.finishKeyClear(removed)
    }

    spacing: 12

    TanuAIUnifiedSettingsUIState {
        id: cardState
        creditsStore: card.creditsStore
        catalogStore: card.catalogStore
        language: card.language
        provider: card.provider
        endpointURL: card.endpointURL
        model: card.model
        hasSavedAPIKey: card.hasSavedAPIKey
        onConfigEdited: (provider, endpointURL, model) => card.configEdited(provider, endpointURL, model)
    }
    Component.onCompleted: cardState.appeared()

    TanuAICreditsSection { width: card.width; card: card; ui: cardState }
    TanuAIQuickPicksSection { width: card.width; card: card; ui: cardState }
    TanuAIAllModelsSection { width: card.width; card: card; ui: cardState }
    TanuAIOwnKeySection { width: card.width; card: card; ui: cardState }
    TanuAIAdvancedSection { width: card.width; card: card; ui: cardState }
}
