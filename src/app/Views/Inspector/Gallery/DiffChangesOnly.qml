import QtQuick
import TanuStudio

// The same comparison with only the changes shown: the identical page and the unchanged lines are left out.
Rectangle {
    width: 348
    height: 640
    color: "#1a120c"
    property int settleMilliseconds: 300

    StudioSceneScript { id: script }
    Component.onCompleted: {
        script.run([
            {"call": "set", "name": "assistant.showAIProviderConfig", "value": false},
            {"call": "set", "name": "isCompressionSheetPresented", "value": false},
            {"call": "set", "name": "editing.isRedactionMode", "value": false},
            {"call": "set", "name": "tools.showChangedDiffLinesOnly", "value": true},
            {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("sample-revised.pdf"))]},
            {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("sample.pdf"))]}
        ], Qt.resolvedUrl("."))
        // The revised copy is the tab before the active one.
        script.run([{"call": "compareWithTab", "index": studio.tabList.length - 2}], Qt.resolvedUrl("."))
    }

    DiffInspectorView { x: 12; y: 12; width: 324 }
}
