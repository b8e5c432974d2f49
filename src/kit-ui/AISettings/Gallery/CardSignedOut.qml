import QtQuick
import TanuKit

// The AI settings card before sign-in: the account explained with the
// sign-in block and an error, the gateway's router active, the credits
// provider's note, and the model list filtered to nothing.
Rectangle {
    width: 580
    height: 975
    color: "#0d0e1a"

    TanuCreditsAccountStore {
        id: accountStore
        Component.onCompleted: preview({
            signedIn: false,
            lastError: TanuLanguage.text("The sign-in link expired. Start again.", "Giriş bağlantısının süresi doldu. Yeniden başlayın.")
        })
    }
    TanuAIModelCatalogStore {
        id: catalogStore
        Component.onCompleted: preview({ syncing: true })
    }
    QtObject {
        id: host
        property string provider: "tanuforgeCredits"
        property string endpointURL: ""
        property string model: "tanuforge-auto"
    }

    TanuAIUnifiedSettingsCard {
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
            uiState.searchQuery = "no such model"
            uiState.showOwnKeySection = true
            uiState.showAdvancedSettings = true
        }
    }
}
