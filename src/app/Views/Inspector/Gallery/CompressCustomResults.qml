import QtQuick
import TanuStudio

// The custom profile at its stored 144 DPI and 72 %, after a compression and an OCR run: the figures pill and the recognised lines with Copy.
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
        {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("sample.pdf"))]},
        {"call": "splitActiveDocument", "range": "1"},
        {"call": "set", "name": "tools.compressionPresetIndex", "value": 3},
        {"call": "set", "name": "tools.customDPI", "value": 144},
        {"call": "set", "name": "tools.customJPEGQuality", "value": 0.72},
        {"call": "runCompression"},
        {"call": "runSearchableOCR"}
    ], Qt.resolvedUrl("."))

    CompressionOCRInspectorView { x: 12; y: 12; width: 324 }
}
