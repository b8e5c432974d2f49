import QtQuick
import QtQuick.Controls
import TanuKit
import TanuStudio

// One chip per open document, in the model's order, then a plus button that
// opens more files. A click on a chip makes its tab active; its cross closes
// the tab (the model asks first when the tab has unsaved changes).
Rectangle {
    id: strip
    implicitHeight: chips.implicitHeight + 12
    color: Qt.rgba(0, 0, 0, 0.14)

    Flickable {
        anchors.fill: parent
        contentWidth: chips.implicitWidth + 24
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: chips
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Repeater {
                model: studio.tabList
                Rectangle {
                    id: chip
                    required property var modelData
                    readonly property bool active: modelData.id === studio.activeTabID
                    objectName: "tabChip-" + modelData.title
                    width: chipRow.implicitWidth + 20
                    height: chipRow.implicitHeight + 12
                    radius: 8
                    color: active ? TanuGlass.surface3 : TanuGlass.surface1
                    border.width: 1
                    border.color: active ? Qt.alpha(StudioStyle.accent, 0.7) : TanuGlass.borderSubtle

                    MouseArea { anchors.fill: parent; onClicked: studio.selectTabByID(chip.modelData.id) }
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 6
                        TanuIcon {
                            objectName: "lockMark"
                            visible: chip.modelData.isLocked
                            anchors.verticalCenter: parent.verticalCenter
                            name: "lock.fill"
                            size: 10
                            color: TanuGlass.warning
                        }
                        Rectangle {
                            objectName: "unsavedDot"
                            visible: !chip.modelData.isLocked && chip.modelData.hasUnsavedChanges
                            anchors.verticalCenter: parent.verticalCenter
                            width: 6
                            height: 6
                            radius: 3
                            color: StudioStyle.accent
                        }
                        Text {
                            objectName: "tabTitle"
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.modelData.title
                            textFormat: Text.PlainText
                            font: TanuTextStyle.sized(10, chip.active ? Font.DemiBold : Font.Normal)
                            color: chip.active ? TanuGlass.textPrimary : TanuGlass.textSecondary
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            width: Math.min(implicitWidth, 220)
                        }
                        Text {
                            objectName: "pageCount"
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.modelData.pageCount + "p"
                            font: TanuTextStyle.font("caption2", true)
                            color: TanuGlass.textMuted
                        }
                        AbstractButton {
                            objectName: "closeTab"
                            anchors.verticalCenter: parent.verticalCenter
                            implicitWidth: 14
                            implicitHeight: 14
                            contentItem: TanuIcon { name: "xmark"; size: 9; color: TanuGlass.textMuted }
                            background: Item {}
                            onClicked: studio.closeTabByID(chip.modelData.id)
                        }
                    }
                }
            }

            AbstractButton {
                objectName: "addTab"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 26
                implicitHeight: 26
                contentItem: TanuIcon { name: "plus"; size: 10; color: TanuGlass.textSecondary }
                background: Rectangle { radius: 7; color: TanuGlass.surface1 }
                onClicked: studio.openFilePanel()
            }
        }
    }
}
