import QtQuick
import TanuKit

// The AI settings card on a local model: the list narrowed to installed
// models, and a typed own key the key store refused (the key stays typed).
Rectangle {
    width: 580
    height: 1010
    color: "#0d0e1a"

    TanuCreditsAccountStore {
        id: accountStore
        Component.onCompleted: preview({ signedIn: true, profile: '{"available_micros":120000,"low_balance":true}' })
    }
    TanuAIModelCatalogStore {
        id: catalogStore
        Component.onCompleted: preview({
            localModels: [
                { providerId: "ollama", apiModelId: "llama3.2", displayName: "llama3.2", sizeBytes: 2019393189 },
                { providerId: "lmstudio", apiModelId: "phi-4-mini", displayName: "phi-4-mini" }
            ]
        })
    }
    QtObject {
        id: host
        property string provider: "openAI"
        property string endpointURL: "http://127.0.0.1:1234/v1/chat/completions"
        property string model: "phi-4-mini"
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
        saveAPIKey: function(key) { return false }
        onConfigEdited: (p, e, m) => { host.provider = p; host.endpointURL = e; host.model = m }
        Component.onCompleted: {
            uiState.showAllModels = true
            uiState.selectedCategory = "installed"
            uiState.showOwnKeySection = true
            uiState.apiKeyInput = "sk-proj-0123456789"
            card.saveKey()
        }
    }
}
