import QtQuick
import TanuStudio

// A locked document: the header says so instead of a page count; delete, merge, split, export and the moves are disabled.
Rectangle {
    width: 348
    height: 720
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
        {"call": "set", "name": "pages.splitRangeText", "value": "1-3"},
        {"call": "set", "name": "pages.exportFormat", "value": "jpeg"},
        {"call": "set", "name": "pages.exportDPI", "value": 300},
        {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("sample-locked.pdf"))]}
    ], Qt.resolvedUrl("."))

    OrganizeInspectorView { x: 12; y: 12; width: 324 }
}
