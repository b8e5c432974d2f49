import QtQuick
import TanuStudio

// The diff pane before a comparison, with other tabs open: the file button
// and the open-tab menu.
Rectangle {
    width: 348
    height: 200
    color: "#1a120c"
    property int settleMilliseconds: 300

    StudioSceneScript { id: script }
    Component.onCompleted: script.run([
        {"call": "set", "name": "assistant.showAIProviderConfig", "value": false},
        {"call": "set", "name": "isCompressionSheetPresented", "value": false},
        {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("sample-revised.pdf"))]},
        {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("sample.pdf"))]}
    ], Qt.resolvedUrl("."))

    DiffInspectorView { x: 12; y: 12; width: 324 }
}
