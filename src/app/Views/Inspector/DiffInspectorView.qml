import QtQuick
import QtQuick.Controls.Basic
import TanuKit
import TanuStudio

// The diff pane: compare with a file or an open tab; the tab's last report
// as three badges and a card per page of added, removed and unchanged lines.
Item {
    id: root

    readonly property DiffInspectorState pane: DiffInspectorState { model: studio }
    readonly property font lineFont: Qt.font({ family: "DejaVu Sans Mono", pixelSize: 11 })

    implicitWidth: 320
    implicitHeight: stack.implicitHeight

    component Badge: Rectangle {
        property alias text: badgeText.text
        property color tint
        width: badgeText.implicitWidth + 16
        height: badgeText.implicitHeight + 8
        radius: height / 2
        color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)
        Text {
            id: badgeText
            anchors.centerIn: parent
            readonly property font digits: TanuTextStyle.font("caption2", true)
            font.family: digits.family
            font.pixelSize: digits.pixelSize
            font.weight: Font.DemiBold
            color: parent.tint
        }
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
                PaneTitle { text: pane.compareTitle; icon: "arrow.left.arrow.right.square" }
                TanuPrimaryButton {
                    id: fileButton
                    objectName: "compareFileButton"
                    width: parent.width
                    text: pane.compareFileText
                    enabled: pane.compareFileEnabled
                    onClicked: pane.compareWithFile()
                    contentItem: PaneButtonLabel { control: fileButton; icon: "doc.badge.plus"; color: Qt.rgba(0, 0, 0, 0.9) }
                }
                TanuGlassButton {
                    id: tabMenuButton
                    objectName: "compareTabButton"
                    visible: pane.otherTabs.length > 0
                    width: parent.width
                    text: pane.compareTabText
                    onClicked: tabMenu.open()
                    contentItem: PaneButtonLabel { control: tabMenuButton; icon: "square.stack"; centered: false; trailingIcon: "chevron.down" }
                    Menu {
                        id: tabMenu
                        objectName: "compareTabMenu"
                        y: tabMenuButton.height
                        Repeater {
                            model: pane.otherTabs
                            MenuItem {
                                required property var modelData
                                objectName: "compareTab-" + modelData.id
                                text: modelData.title
                                onTriggered: pane.compareWithTab(modelData.id)
                            }
                        }
                    }
                }
            }
        }

        TanuGlassCard {
            objectName: "summaryCard"
            visible: pane.hasReport
            width: stack.width
            padding: 12
            cornerRadius: 12
            Column {
                width: parent.width
                spacing: 8
                Text {
                    objectName: "targetLine"
                    visible: pane.targetText.length > 0
                    width: parent.width
                    text: pane.targetText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: TanuTextStyle.sized(10, Font.Medium)
                    color: TanuGlass.textSecondary
                }
                Row {
                    spacing: 8
                    Badge { objectName: "addedBadge"; text: pane.addedBadge; tint: TanuGlass.success }
                    Badge { objectName: "removedBadge"; text: pane.removedBadge; tint: TanuGlass.danger }
                    Badge { objectName: "changedBadge"; text: pane.changedPagesBadge; tint: InspectorPanes.accent }
                }
                PaneSwitch {
                    objectName: "changedOnlyToggle"
                    width: parent.width
                    text: pane.changedOnlyText
                    checked: studio.tools.showChangedDiffLinesOnly
                    onToggled: studio.tools.showChangedDiffLinesOnly = checked
                }
            }
        }

        Repeater {
            objectName: "pageCards"
            model: pane.hasReport ? pane.pages : []
            TanuGlassCard {
                required property var modelData
                objectName: "pageCard-" + modelData.pageIndex
                width: stack.width
                padding: 10
                cornerRadius: 10
                Column {
                    width: parent.width
                    spacing: 6
                    Item {
                        width: parent.width
                        height: pageLabel.implicitHeight
                        AbstractButton {
                            id: pageLabel
                            objectName: "pageLabel-" + modelData.pageIndex
                            implicitWidth: pageText.implicitWidth
                            implicitHeight: pageText.implicitHeight + 2
                            onClicked: pane.goToPage(modelData.pageIndex)
                            contentItem: Text { id: pageText; text: modelData.pageText; font: TanuTextStyle.sized(10, Font.DemiBold); color: InspectorPanes.accent }
                        }
                        Text {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.statusText
                            readonly property font digits: TanuTextStyle.font("caption2", modelData.changed)
                            font: digits
                            color: modelData.changed ? TanuGlass.textSecondary : TanuGlass.textMuted
                        }
                    }
                    Column {
                        width: parent.width
                        spacing: 3
                        Repeater {
                            model: modelData.lines
                            Item {
                                required property var modelData
                                readonly property bool plain: modelData.kind === "unchanged"
                                readonly property color tint: modelData.kind === "added" ? TanuGlass.success : TanuGlass.danger
                                width: parent.width
                                height: plain ? plainText.implicitHeight : lineRow.height
                                Text {
                                    id: plainText
                                    visible: parent.plain
                                    width: parent.width
                                    text: modelData.text
                                    wrapMode: Text.Wrap
                                    font: root.lineFont
                                    color: TanuGlass.textMuted
                                }
                                Rectangle {
                                    id: lineRow
                                    visible: !parent.plain
                                    width: parent.width
                                    height: Math.max(lineText.implicitHeight, prefix.implicitHeight) + 6
                                    radius: 5
                                    color: Qt.rgba(parent.tint.r, parent.tint.g, parent.tint.b, 0.15)
                                    Text {
                                        id: prefix
                                        x: 6
                                        y: 3
                                        text: modelData.prefix
                                        font.family: root.lineFont.family
                                        font.pixelSize: 11
                                        font.bold: true
                                        color: parent.parent.tint
                                    }
                                    Text {
                                        id: lineText
                                        x: 6 + prefix.implicitWidth + 5
                                        y: 3
                                        width: parent.width - x - 6
                                        text: modelData.text
                                        wrapMode: Text.Wrap
                                        font: root.lineFont
                                        color: TanuGlass.textPrimary
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
