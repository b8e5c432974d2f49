import QtQuick
import TanuStudio

// Edit mode: the quick-edit toolbar with the text tool active, undo enabled and Apply with its count; the Edit button with its badge.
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
        {"call": "set", "name": "editing.isEditMode", "value": true},
        {"call": "addEdit", "tool": "rectangle", "page": 0, "rect": [0.1, 0.1, 0.3, 0.1]},
        {"call": "addEdit", "tool": "text", "page": 0, "text": "Approved", "rect": [0.1, 0.3, 0.3, 0.05]},
        {"call": "selectEditTool", "tool": "text"}
    ], Qt.resolvedUrl("."))
}
