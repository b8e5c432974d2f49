import QtQuick
import QtQuick.Controls

// Across the top of the canvas in edit mode: the tools for new items, undo
// and redo of the pending edits, and applying them to the document.
Rectangle {
    readonly property var tab: studio.activeTab
    readonly property bool hasTab: tab !== null && tab !== undefined
    function t(en, tr) { studio.language; return texts.t(en, tr) }

    implicitHeight: 40
    color: "#1b140f"
    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        spacing: 4
        Repeater {
            model: [["select", t("Select", "Seç")], ["text", t("Text", "Metin")], ["whiteout", t("Whiteout", "Beyazlat")],
                    ["highlight", t("Highlight", "Vurgula")], ["ink", t("Draw", "Kalem")], ["rectangle", t("Box", "Kutu")],
                    ["ellipse", t("Circle", "Elips")], ["arrow", t("Arrow", "Ok")], ["note", t("Note", "Not")],
                    ["stamp", t("Stamp", "Damga")]]
            StudioGlassButton { text: modelData[1]; active: studio.activeEditTool === modelData[0]; onClicked: studio.selectEditToolByName(modelData[0]) }
        }
        Rectangle { width: 1; height: 22; color: "#3a2e26" }
        StudioGlassButton { text: "↶"; enabled: hasTab && tab.canUndoEdit; onClicked: studio.undoEdit() }
        StudioGlassButton { text: "↷"; enabled: hasTab && tab.canRedoEdit; onClicked: studio.redoEdit() }
        StudioGlassButton {
            objectName: "applyEdits"
            text: t("Apply", "Uygula") + " (" + (hasTab ? tab.pendingEditCount : 0) + ")"
            active: true
            enabled: hasTab && tab.pendingEditCount > 0 && !studio.isBusy
            onClicked: studio.commitPendingEdits()
        }
    }
}
