import QtQuick
import TanuStudio

// The signature tool with a saved signature on the pad, drawn in navy.
Rectangle {
    width: 348
    height: 640
    color: "#1a120c"
    property int settleMilliseconds: 300

    StudioSceneScript { id: script }
    EditInspectorState { id: style; model: studio }
    Component.onCompleted: {
        style.chooseStrokeColor(0)
        script.run([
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
            {"call": "selectEditTool", "tool": "signature"},
            {"call": "set", "name": "selectedInspector", "value": "edit"}
        ], Qt.resolvedUrl("."))
        style.chooseStrokeColor(1)
        var wave = []
        for (var i = 0; i <= 40; ++i)
            wave.push({"x": 0.08 + i * 0.018, "y": 0.5 + 0.3 * Math.sin(i / 3)})
        studio.editing.savedSignatureStrokes = [wave, [{"x": 0.2, "y": 0.2}, {"x": 0.85, "y": 0.25}]]
    }

    ToolsInspectorView { height: parent.height }
}
