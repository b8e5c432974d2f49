import QtQuick
import QtQuick.Controls.Basic
import TanuKit
import TanuStudio

// The compression sheet's content: a header with the program's mark, the
// title, the active tab's name and size and Done; the compress-and-OCR pane
// of the active tab; the running job's label and progress. 440 wide.
Item {
    id: sheet

    readonly property CompressionSheetState sheetState: CompressionSheetState { model: studio }

    width: 440
    implicitWidth: 440
    implicitHeight: content.implicitHeight + 40

    TanuGroundBackground {
        anchors.fill: parent
        palette: "deepAmber"
    }

    Column {
        id: content
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 16

        Item {
            width: parent.width
            height: Math.max(titles.implicitHeight, done.implicitHeight, 24)
            TanuBrandMark {
                id: mark
                size: 24
                style: "currentApp"
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                id: titles
                anchors.left: mark.right
                anchors.leftMargin: 8
                anchors.right: done.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "sheetTitle"
                    text: sheet.sheetState.title
                    font: TanuTextStyle.headline
                    color: TanuGlass.textPrimary
                }
                Text {
                    objectName: "sheetSubtitle"
                    visible: sheet.sheetState.hasTab
                    width: parent.width
                    text: sheet.sheetState.subtitle
                    elide: Text.ElideMiddle
                    font: TanuTextStyle.caption
                    color: TanuGlass.textSecondary
                }
            }
            TanuGlassButton {
                id: done
                objectName: "doneButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.sheetState.doneText
                onClicked: sheet.sheetState.done()
            }
        }

        CompressionOCRInspectorView {
            objectName: "sheetPane"
            visible: sheet.sheetState.hasTab
            width: parent.width
        }

        Column {
            objectName: "busyRow"
            visible: sheet.sheetState.isBusy
            width: parent.width
            spacing: 6
            Text {
                objectName: "busyLabel"
                text: sheet.sheetState.busyLabel
                font: TanuTextStyle.caption
                color: TanuGlass.textSecondary
            }
            Rectangle {
                objectName: "progressBar"
                property real value: sheet.sheetState.progress
                width: parent.width
                height: 4
                radius: 2
                color: TanuGlass.surface3
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, parent.value))
                    height: parent.height
                    radius: 2
                    color: InspectorPanes.accent
                }
            }
        }
    }
}
