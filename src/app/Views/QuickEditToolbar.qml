import QtQuick
import QtQuick.Controls
import TanuKit
import TanuStudio

// Across the top of the canvas in edit mode: the tool for new items, undo and
// redo of the pending edits, applying them to the document, and leaving edit
// mode.
Rectangle {
    id: bar
    readonly property var tab: studio.activeTab
    readonly property bool hasTab: tab !== null && tab !== undefined
    readonly property int pending: hasTab ? tab.pendingEditCount : 0
    readonly property TanuTexts i18n: TanuTexts { language: studio.language }

    implicitHeight: Math.max(toolRow.implicitHeight, commands.implicitHeight) + 12
    color: Qt.rgba(0, 0, 0, 0.28)

    // The tools scroll sideways (a drag or the wheel) when the column is
    // narrower than they are; undo, redo, apply and done stay in view.
    Flickable {
        id: tools
        objectName: "editTools"
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.right: commands.left
        anchors.rightMargin: 6
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        contentWidth: toolRow.implicitWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: toolRow
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Repeater {
                model: (studio.language, texts.editTools())
                AbstractButton {
                    id: toolButton
                    required property var modelData
                    readonly property bool active: studio.editing.activeEditTool === modelData.tool
                    objectName: "tool-" + modelData.tool
                    text: modelData.title
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 5
                    bottomPadding: 5
                    contentItem: Row {
                        spacing: 4
                        TanuIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: toolButton.modelData.icon
                            size: 11
                            color: toolButton.active ? "black" : TanuGlass.textPrimary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: toolButton.text
                            font: TanuTextStyle.sized(10, Font.Medium)
                            color: toolButton.active ? "black" : TanuGlass.textPrimary
                        }
                    }
                    background: Rectangle {
                        radius: height / 2
                        color: toolButton.active ? StudioStyle.accent : TanuGlass.surface2
                    }
                    onClicked: studio.selectEditToolByName(modelData.tool)
                }
            }
        }

        WheelHandler {
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: function(event) {
                var delta = event.angleDelta.x !== 0 ? event.angleDelta.x : event.angleDelta.y
                tools.contentX = Math.max(0, Math.min(tools.contentWidth - tools.width,
                                                      tools.contentX - delta / 120 * 48))
            }
        }
    }

    Row {
        id: commands
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Rectangle { width: 1; height: 18; anchors.verticalCenter: parent.verticalCenter; color: TanuGlass.borderSubtle }

        StudioGlassButton {
            objectName: "undoEdit"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "arrow.uturn.backward"
            enabled: hasTab && tab.canUndoEdit
            onClicked: studio.undoEdit()
        }
        StudioGlassButton {
            objectName: "redoEdit"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "arrow.uturn.forward"
            enabled: hasTab && tab.canRedoEdit
            onClicked: studio.redoEdit()
        }
        StudioPrimaryButton {
            objectName: "applyEdits"
            visible: bar.pending > 0
            anchors.verticalCenter: parent.verticalCenter
            symbol: "checkmark.seal.fill"
            text: i18n.t("Apply (", "PDF'e İşle (") + bar.pending + ")"
            labelFont: TanuTextStyle.sized(10, Font.DemiBold)
            enabled: !studio.jobs.isBusy
            onClicked: studio.commitPendingEdits()
        }
        StudioGlassButton {
            objectName: "doneEditing"
            anchors.verticalCenter: parent.verticalCenter
            text: i18n.t("Done", "Bitir")
            onClicked: studio.editing.isEditMode = false
        }
    }
}
