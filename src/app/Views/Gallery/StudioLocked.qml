import QtQuick
import TanuStudio

// A password-protected document: the locked panel in its card, no thumbnails; Edit is disabled, the inspector stays.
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
        {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("../Inspector/Gallery/sample-locked.pdf"))]}
    ], Qt.resolvedUrl("."))
}
