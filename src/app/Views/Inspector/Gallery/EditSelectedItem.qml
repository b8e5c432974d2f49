import QtQuick
import TanuStudio

// Edit mode with three pending edits, the ellipse selected while the Text
// tool is active: the card keeps the ellipse's properties.
Rectangle {
    width: 348
    height: 1100
    color: "#1a120c"
    property int settleMilliseconds: 300

    StudioSceneScript { id: script }
    EditInspectorState { id: style; model: studio }
    Component.onCompleted: style.chooseStrokeColor(0), script.run([
        {"call": "set", "name": "editing.isEditMode", "value": false},
        {"call": "set", "name": "editing.activeEditTool", "value": "text"},
        {"call": "set", "name": "editing.editUseFill", "value": false},
        {"call": "set", "name": "editing.editTextInput", "value": ""},
        {"call": "set", "name": "editing.editFontSize", "value": 14},
        {"call": "set", "name": "editing.editLineWidth", "value": 2.5},
        {"call": "set", "name": "editing.editStampPreset", "value": "approved"},
        {"call": "set", "name": "editing.editStampCustomText", "value": ""},
        {"call": "set", "name": "tools.watermarkText", "value": ""},
        {"call": "set", "name": "tools.isPageStampsExpanded", "value": false},
        {"call": "set", "name": "tools.isMetadataExpanded", "value": false},
        {"call": "set", "name": "selectedInspector", "value": "edit"},
        {"call": "openURLs", "paths": [script.freshCopy(Qt.resolvedUrl("sample.pdf"))]},
        {"call": "set", "name": "tools.isPageStampsExpanded", "value": false},
        {"call": "set", "name": "tools.isMetadataExpanded", "value": false},
        {"call": "addEdit", "tool": "text", "page": 0, "rect": [0.1, 0.8, 0.4, 0.05], "text": "Approved by finance"},
        {"call": "addEdit", "tool": "highlight", "page": 1, "rect": [0.1, 0.7, 0.5, 0.03]},
        {"call": "addEdit", "tool": "ellipse", "page": 2, "rect": [0.3, 0.3, 0.2, 0.2]},
        {"call": "insertBlankPage"},
        {"call": "selectEditTool", "tool": "text"},
        {"call": "set", "name": "selectedInspector", "value": "edit"}
    ], Qt.resolvedUrl("."))

    ToolsInspectorView { height: parent.height }
}
