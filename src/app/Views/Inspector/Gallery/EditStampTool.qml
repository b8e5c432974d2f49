import QtQuick
import TanuStudio

// The stamp tool with the custom preset chosen and its label typed.
Rectangle {
    width: 348
    height: 640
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
        {"call": "selectEditTool", "tool": "stamp"},
        {"call": "set", "name": "editing.editStampPreset", "value": "custom"},
        {"call": "set", "name": "editing.editStampCustomText", "value": "CHECKED"},
        {"call": "set", "name": "selectedInspector", "value": "edit"}
    ], Qt.resolvedUrl("."))

    ToolsInspectorView { height: parent.height }
}
