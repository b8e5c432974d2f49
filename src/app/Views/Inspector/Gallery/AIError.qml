import QtQuick
import TanuStudio

// A question whose request failed (no local model server answers): the user bubble and the error bubble.
Rectangle {
    width: 348
    height: 560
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
        {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("sample.pdf"))]},
        {"call": "sendAIQuestion", "question": "What changed this quarter?"},
        {"call": "set", "name": "assistant.aiQuestionInput", "value": "And the costs?"}
    ], Qt.resolvedUrl("."))

    AIAssistantInspectorView { x: 12; y: 12; width: 324 }
}
