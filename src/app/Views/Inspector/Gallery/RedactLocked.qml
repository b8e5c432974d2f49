import QtQuick
import TanuStudio

// A locked document: mode, burn, scrub and encrypt are disabled.
Rectangle {
    width: 348
    height: 640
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
        {"call": "set", "name": "tools.encryptUserPassword", "value": ""},
        {"call": "set", "name": "tools.encryptOwnerPassword", "value": ""},
        {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("sample-locked.pdf"))]}
    ], Qt.resolvedUrl("."))

    SecurityRedactInspectorView { x: 12; y: 12; width: 324 }
}
