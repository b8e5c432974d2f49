import QtQuick
import TanuStudio

// The assistant's settings sheet over the window, opened by Configure.
Rectangle {
    width: 760
    height: 640
    color: "#1a120c"
    property int settleMilliseconds: 400

    StudioSceneScript { id: script }
    Component.onCompleted: script.run([
        {"call": "set", "name": "showAIProviderConfig", "value": false},
        {"call": "set", "name": "isCompressionSheetPresented", "value": false},
        {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("sample.pdf"))]},
        {"call": "set", "name": "showAIProviderConfig", "value": true}
    ], Qt.resolvedUrl("."))

    AIAssistantInspectorView { x: 12; y: 12; width: 324 }
}
