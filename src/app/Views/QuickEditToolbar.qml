import QtQuick
import QtQuick.Controls
import TanuKit
import TanuStudio

// Across the top of the canvas in edit mode: the tool for new items, undo and
// redo of the pending edits, applying them to the document, and leaving edit
// mode. Scrolls sideways when the column is narrower than the row.
Rectangle {
    id: bar
    readonly property var tab: studio.activeTab
    readonly property bool hasTab: tab !== null && tab !== undefined
    readonly property int pending: hasTab ? tab.pendingEditCount : 0
    function t(en, tr) { studio.language; return texts.t(en, tr) }

    implicitHeight: row.implicitHeight + 12
    color: Qt.rgba(0, 0, 0, 0.28)

    Flickable {
        anchors.fill: parent
        contentWidth: row.implicitWidth + 24
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: row
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Repeater {
                model: (studio.language, texts.editTools())
                AbstractButton {
                    id: toolButton
                    required property var modelData
                    readonly property bool active: studio.activeEditTool === modelData.tool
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
                text: t("Apply (", "PDF'e İşle (") + bar.pending + ")"
                labelFont: TanuTextStyle.sized(10, Font.DemiBold)
                enabled: !studio.isBusy
                onClicked: studio.commitPendingEdits()
            }
            StudioGlassButton {
                objectName: "doneEditing"
                anchors.verticalCenter: parent.verticalCenter
                text: t("Done", "Bitir")
                onClicked: studio.isEditMode = false
            }
        }
    }
}
