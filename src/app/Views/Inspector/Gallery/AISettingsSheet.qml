import QtQuick
import TanuKit
import TanuStudio

// The assistant's settings sheet over the window, opened by Configure: the
// kit's AI settings card for the local model, signed out of the account.
Rectangle {
    width: 760
    height: 700
    color: "#1a120c"
    property int settleMilliseconds: 400

    StudioSceneScript { id: script }
    TanuCreditsAccountStore {
        id: accountStore
        Component.onCompleted: preview({ signedIn: false })
    }
    TanuAIModelCatalogStore {
        id: catalogStore
        Component.onCompleted: preview({
            localModels: [{ providerId: "ollama", apiModelId: "llama3.2", displayName: "llama3.2", sizeBytes: 2019393189 }]
        })
    }
    Component.onCompleted: script.run([
        {"call": "set", "name": "assistant.showAIProviderConfig", "value": false},
        {"call": "set", "name": "isCompressionSheetPresented", "value": false},
        {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("sample.pdf"))]},
        {"call": "set", "name": "assistant.showAIProviderConfig", "value": true}
    ], Qt.resolvedUrl("."))

    AIAssistantInspectorView { x: 12; y: 12; width: 324; creditsStore: accountStore; catalogStore: catalogStore }
}
