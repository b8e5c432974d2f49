import QtQuick
import TanuStudio

// The organize-pages pane on page 2 of 3: both moves, delete, merge, split and export enabled.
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
        {"call": "set", "name": "pages.exportFormat", "value": "png"},
        {"call": "set", "name": "pages.exportDPI", "value": 150},
        {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("sample.pdf"))]},
        {"call": "goToPage", "index": 1}
    ], Qt.resolvedUrl("."))

    OrganizeInspectorView { x: 12; y: 12; width: 324 }
}
