import QtQuick
import TanuStudio

// Drawing mode on with three boxes queued (pages 1, 1 and 3) and a user password typed.
Rectangle {
    width: 348
    height: 760
    color: "#1a120c"
    property int settleMilliseconds: 300

    StudioSceneScript { id: script }
    Component.onCompleted: script.run([
        {"call": "set", "name": "assistant.showAIProviderConfig", "value": false},
        {"call": "set", "name": "isCompressionSheetPresented", "value": false},
        {"call": "set", "name": "editing.isRedactionMode", "value": false},
        {"call": "set", "name": "tools.compressionPresetIndex", "value": 1},
        {"call": "set", "name": "tools.showChangedDiffLinesOnly", "value": false},
        {"call": "set", "name": "assistant.aiQuestionInput", "value": ""},
        {"call": "set", "name": "tools.encryptUserPassword", "value": "secret"},
        {"call": "set", "name": "tools.encryptOwnerPassword", "value": ""},
        {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("sample.pdf"))]},
        {"call": "set", "name": "editing.isRedactionMode", "value": true},
        {"call": "addRedaction", "page": 0, "rect": [0.1, 0.8, 0.5, 0.05]},
        {"call": "addRedaction", "page": 0, "rect": [0.1, 0.7, 0.4, 0.05]},
        {"call": "addRedaction", "page": 2, "rect": [0.1, 0.8, 0.3, 0.05]}
    ], Qt.resolvedUrl("."))

    SecurityRedactInspectorView { x: 12; y: 12; width: 324 }
}
