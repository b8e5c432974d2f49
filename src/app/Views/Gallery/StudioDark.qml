import QtQuick
import TanuStudio

// The dark reading theme: the whole canvas inverted.
MainWorkspaceView {
    width: 1360
    height: 820
    property int settleMilliseconds: 1500

    StudioSceneScript { id: script }
    Component.onCompleted: script.run([
        {"call": "set", "name": "editing.isEditMode", "value": false},
        {"call": "set", "name": "editing.isRedactionMode", "value": false},
        {"call": "set", "name": "isSidebarVisible", "value": true},
        {"call": "set", "name": "isInspectorVisible", "value": true},
        {"call": "set", "name": "search.searchQuery", "value": ""},
        {"call": "set", "name": "readingTheme", "value": "darkInvert"},
        {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("../Inspector/Gallery/sample.pdf"))]}
    ], Qt.resolvedUrl("."))
}
