import QtQuick
import TanuKit

// The AI settings card of a connected account: balance and this program's
// spending, the quick picks with a local model installed, the model list
// open on the own-key provider, and the own-key section with a saved key.
Rectangle {
    width: 580
    height: 1380
    color: "#0d0e1a"

    TanuCreditsAccountStore {
        id: accountStore
        Component.onCompleted: preview({
            signedIn: true,
            profile: '{"email":"ada.lovelace@tanuforge.com","available_micros":2345678,"credit_unit_micros":1000,'
                   + '"current_app_budget":{"app":"TanuPDF","daily_limit_credits":50,"spent_today_credits":42,'
                   + '"monthly_limit_credits":1234.5,"spent_month_credits":310,"near_limit":true}}'
        })
    }
    TanuAIModelCatalogStore {
        id: catalogStore
        Component.onCompleted: preview({
            localModels: [
                { providerId: "ollama", apiModelId: "llama3.2", displayName: "llama3.2", sizeBytes: 2019393189 },
                { providerId: "ollama", apiModelId: "mistral:7b", displayName: "mistral:7b", sizeBytes: 4113301824 }
            ]
        })
    }
    QtObject {
        id: host
        property string provider: "openAI"
        property string endpointURL: "https://api.openai.com/v1/chat/completions"
        property string model: "gpt-4o-mini"
    }

    TanuAIUnifiedSettingsCard {
        id: card
        x: 18
        y: 18
        width: 544
        creditsStore: accountStore
        catalogStore: catalogStore
        provider: host.provider
        endpointURL: host.endpointURL
        model: host.model
        hasSavedAPIKey: true
        saveAPIKey: function(key) { return true }
        clearAPIKey: function() { return true }
        onConfigEdited: (p, e, m) => { host.provider = p; host.endpointURL = e; host.model = m }
        Component.onCompleted: {
            uiState.showAllModels = true
            uiState.showOwnKeySection = true
            uiState.showBudgetEditor = true
            uiState.showAdvancedSettings = true
        }
    }
}
