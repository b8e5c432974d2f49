import QtQuick
import TanuStudio

// The compression sheet for a tab: header with the name and size, the whole
// compress-and-OCR pane (custom profile, after a compression).
Item {
    width: 440
    height: sheetView.implicitHeight
    property int settleMilliseconds: 300

    StudioSceneScript { id: script }
    Component.onCompleted: script.run([
        {"call": "set", "name": "assistant.showAIProviderConfig", "value": false},
        {"call": "set", "name": "isCompressionSheetPresented", "value": false},
        {"call": "set", "name": "tools.compressionPresetIndex", "value": 3},
        {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("../../Inspector/Gallery/sample.pdf"))]},
        {"call": "runCompression"}
    ], Qt.resolvedUrl("."))

    CompressionSheetView { id: sheetView }
}
