import QtQuick
import TanuStudio

// The studio with a document: toolbar, tab strip, thumbnails with the selected page's buttons and a redaction badge, the canvas and the inspector column.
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
        {"call": "set", "name": "readingTheme", "value": "standard"},
        {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("../Inspector/Gallery/sample.pdf"))]},
        {"call": "addRedaction", "page": 0, "rect": [0.1, 0.1, 0.3, 0.05]},
        {"call": "addRedaction", "page": 0, "rect": [0.1, 0.3, 0.3, 0.05]},
        {"call": "search", "query": "the"}
    ], Qt.resolvedUrl("."))
}
