import QtQuick
import QtQuick.Controls.Basic
import TanuKit
import TanuStudio

// The organize-pages pane: the current page (rotate, move, delete), merging
// and splitting, and page images (export every page, a PDF from images).
Item {
    id: root

    readonly property OrganizeInspectorState pane: OrganizeInspectorState { model: studio }

    implicitWidth: 320
    implicitHeight: stack.implicitHeight

    component WideButton: TanuGlassButton {
        id: wide
        property string symbol
        property color labelColor: TanuGlass.textPrimary
        width: parent.width
        contentItem: PaneButtonLabel { control: wide; icon: wide.symbol; color: wide.labelColor }
    }

    Column {
        id: stack
        width: root.width
        spacing: 14

        TanuGlassCard {
            width: stack.width
            padding: 14
            cornerRadius: 12
            Column {
                width: parent.width
                spacing: 10
                PaneTitle { objectName: "pageHeader"; text: pane.pageHeader; icon: "doc" }
                Row {
                    width: parent.width
                    spacing: 8
                    WideButton {
                        objectName: "rotateLeftButton"
                        width: (parent.width - 8) / 2
                        text: "90° CCW"
                        symbol: "rotate.left"
                        enabled: pane.rotateEnabled
                        onClicked: pane.rotate(-90)
                    }
                    WideButton {
                        objectName: "rotateRightButton"
                        width: (parent.width - 8) / 2
                        text: "90° CW"
                        symbol: "rotate.right"
                        enabled: pane.rotateEnabled
                        onClicked: pane.rotate(90)
                    }
                }
                Row {
                    width: parent.width
                    spacing: 8
                    WideButton {
                        objectName: "moveUpButton"
                        width: (parent.width - 8) / 2
                        text: pane.moveUpText
                        symbol: "arrow.up"
                        enabled: pane.moveUpEnabled
                        onClicked: pane.moveUp()
                    }
                    WideButton {
                        objectName: "moveDownButton"
                        width: (parent.width - 8) / 2
                        text: pane.moveDownText
                        symbol: "arrow.down"
                        enabled: pane.moveDownEnabled
                        onClicked: pane.moveDown()
                    }
                }
                WideButton {
                    objectName: "deleteButton"
                    text: pane.deleteText
                    symbol: "trash"
                    labelColor: TanuGlass.danger
                    enabled: pane.deleteEnabled
                    onClicked: pane.deleteActivePage()
                }
            }
        }

        TanuGlassCard {
            width: stack.width
            padding: 14
            cornerRadius: 12
            Column {
                width: parent.width
                spacing: 10
                PaneTitle { text: pane.mergeSplitTitle; icon: "doc.on.doc" }
                WideButton {
                    objectName: "mergeButton"
                    text: pane.mergeText
                    symbol: "plus.rectangle.on.rectangle"
                    enabled: pane.mergeEnabled
                    onClicked: pane.merge()
                }
                Rectangle { width: parent.width; height: 1; color: TanuGlass.borderSubtle }
                Text {
                    width: parent.width
                    text: pane.splitCaption
                    wrapMode: Text.WordWrap
                    font: TanuTextStyle.caption
                    color: TanuGlass.textSecondary
                }
                Row {
                    width: parent.width
                    spacing: 6
                    TanuGlassTextField {
                        id: rangeField
                        objectName: "rangeField"
                        width: parent.width - splitButton.width - 6
                        anchors.verticalCenter: parent.verticalCenter
                        placeholderText: "1-3, 5"
                        text: studio.pages.splitRangeText
                        onTextEdited: studio.pages.splitRangeText = text
                    }
                    TanuPrimaryButton {
                        id: splitButton
                        objectName: "splitButton"
                        anchors.verticalCenter: parent.verticalCenter
                        text: pane.splitText
                        enabled: pane.splitEnabled
                        onClicked: pane.split()
                    }
                }
            }
        }

        TanuGlassCard {
            width: stack.width
            padding: 14
            cornerRadius: 12
            Column {
                width: parent.width
                spacing: 10
                PaneTitle { text: pane.imagesTitle; icon: "photo.on.rectangle.angled" }
                // The format picker: one segment per format.
                Row {
                    objectName: "formatPicker"
                    width: parent.width
                    spacing: 0
                    Accessible.name: pane.formatLabel
                    Repeater {
                        model: pane.formats
                        TanuGlassButton {
                            required property var modelData
                            objectName: "format-" + modelData.id
                            width: parent.width / 2
                            text: modelData.name
                            isActive: studio.pages.exportFormat === modelData.id
                            font: TanuTextStyle.sized(11, isActive ? Font.DemiBold : Font.Normal)
                            onClicked: studio.pages.exportFormat = modelData.id
                        }
                    }
                }
                Item {
                    width: parent.width
                    height: exportDPIValue.implicitHeight
                    Text { text: "DPI"; font: TanuTextStyle.caption; color: TanuGlass.textSecondary }
                    Text {
                        id: exportDPIValue
                        objectName: "exportDPIValue"
                        anchors.right: parent.right
                        text: pane.exportDPIText
                        font: TanuTextStyle.font("caption", true)
                        color: TanuGlass.textSecondary
                    }
                }
                PaneSlider {
                    objectName: "exportDPISlider"
                    width: parent.width
                    from: 72
                    to: 300
                    value: studio.pages.exportDPI
                    onMoved: studio.pages.exportDPI = pane.exportDPIValue(value)
                }
                WideButton {
                    objectName: "exportButton"
                    text: pane.exportText
                    symbol: "square.and.arrow.up"
                    enabled: pane.exportEnabled
                    onClicked: pane.exportImages()
                }
                WideButton {
                    objectName: "createButton"
                    text: pane.createText
                    symbol: "photo.badge.plus"
                    onClicked: pane.createFromImages()
                }
            }
        }
    }
}
