import QtQuick
import TanuStudio

// The compression sheet while a job runs: its label and progress below the pane.
Item {
    width: 440
    height: sheetView.implicitHeight
    property int settleMilliseconds: 250

    StudioSceneScript { id: script }
    Component.onCompleted: {
        script.run([
            {"call": "set", "name": "assistant.showAIProviderConfig", "value": false},
            {"call": "set", "name": "isCompressionSheetPresented", "value": false},
            {"call": "set", "name": "tools.compressionPresetIndex", "value": 1},
            {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("../../Inspector/Gallery/sample.pdf"))]}
        ], Qt.resolvedUrl("."))
        // Started without waiting, so that the picture shows it running.
        studio.runSearchableOCR()
    }

    CompressionSheetView { id: sheetView }
}
