import QtQuick
import QtQuick.Layouts
import TanuKit

// The dashboard card that explains the machine's memory: a header with the
// title, state badges and the memory application's actions, the physical
// and virtual gauge bars, and four figure tiles. `feedback(text)` carries
// the outcome of an action for the host to show (a toast, say).
TanuGlassCard {
    id: card

    property var summary: ({})
    property string language: TanuLanguage.current
    property color accentColor: TanuGlass.accentViolet
    property string sourceApp: "TanuKill"
    readonly property TanuVirtualMemoryGaugeCardState cardState: cardModel
    readonly property bool stackedHeader: titleNaturalWidth + 8 + (actions.visible ? actions.implicitWidth : 0) > column.width
    readonly property alias titleGroup: titleGroup
    readonly property alias actions: actions

    signal feedback(string text)

    padding: 14
    cornerRadius: 13
    implicitWidth: 560
    implicitHeight: column.implicitHeight + 2 * padding

    TanuVirtualMemoryGaugeCardState {
        id: cardModel
        summary: card.summary
        language: card.language
        sourceApp: card.sourceApp
        onFeedback: (text) => card.feedback(text)
    }

    readonly property real titleNaturalWidth: {
        var total = 0, n = 0
        for (var i = 0; i < titleGroup.children.length; ++i) {
            var child = titleGroup.children[i]
            if (!child.visible) continue
            total += child.implicitWidth
            ++n
        }
        return total + Math.max(0, n - 1) * 7
    }

    component Capsule: Rectangle {
        property alias text: label.text
        property alias font: label.font
        property color textColor: TanuGlass.textPrimary
        property real hPad: 6
        implicitWidth: label.implicitWidth + 2 * hPad
        implicitHeight: label.implicitHeight + 4
        radius: height / 2
        Text { id: label; anchors.centerIn: parent; color: parent.textColor; textFormat: Text.PlainText }
    }

    component ActionButton: TanuGlassButton {
        id: action
        property string symbol
        font: TanuTextStyle.sized(10, Font.Bold)
        topPadding: 4; bottomPadding: 4; leftPadding: 9; rightPadding: 9
        contentItem: Row {
            spacing: 5
            TanuIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: action.symbol
                size: 10.5
                color: TanuGlass.textPrimary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: action.text
                font: action.font
                color: TanuGlass.textPrimary
            }
        }
    }

    component Tile: Rectangle {
        property var tile
        Layout.fillWidth: true
        implicitHeight: tileColumn.implicitHeight + 14
        implicitWidth: 155
        radius: 8
        color: TanuGlass.surface1
        Column {
            id: tileColumn
            x: 9; y: 7
            width: parent.width - 18
            spacing: 2
            Text {
                width: parent.width
                text: tile.label
                font: TanuTextStyle.sized(9.5)
                color: TanuGlass.textMuted
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                objectName: "tileValue"
                width: parent.width
                text: tile.value
                font: TanuTextStyle.mono(10.5, Font.Bold)
                color: tile.tint
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: font.pointSize * 0.8
            }
            Text {
                width: parent.width
                visible: tile.detail.length > 0
                text: tile.detail
                font: TanuTextStyle.mono(9)
                color: TanuGlass.textSecondary
                maximumLineCount: 1
                elide: Text.ElideMiddle
            }
        }
    }

    ColumnLayout {
        id: column
        width: card.width - 2 * card.padding
        spacing: 10

        GridLayout {
            id: header
            Layout.fillWidth: true
            flow: card.stackedHeader ? GridLayout.TopToBottom : GridLayout.LeftToRight
            rows: card.stackedHeader ? 2 : 1
            columns: card.stackedHeader ? 1 : 3
            columnSpacing: 8
            rowSpacing: 8

            TanuFlowLayout {
                id: titleGroup
                Layout.fillWidth: card.stackedHeader
                Layout.preferredWidth: card.stackedHeader ? column.width : card.titleNaturalWidth
                Layout.preferredHeight: implicitHeight
                spacing: 7
                lineSpacing: 5

                Row {
                    spacing: 6
                    TanuIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "externaldrive.badge.timemachine"
                        size: 12
                        color: cardModel.statusColor
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: cardModel.title
                        font: TanuTextStyle.font("subheadline")
                        Component.onCompleted: font.weight = Font.Bold
                        color: TanuGlass.textPrimary
                        maximumLineCount: 1
                    }
                }
                Capsule {
                    objectName: "stateBadge"
                    text: cardModel.stateBadge
                    font: TanuTextStyle.mono(9.5, Font.Bold)
                    hPad: 7
                    color: Qt.alpha(cardModel.statusColor, 0.22)
                    textColor: cardModel.statusColor
                }
                Capsule {
                    objectName: "liveBadge"
                    visible: cardModel.showsLiveBadge
                    text: "RodaZAZ Live"
                    font: TanuTextStyle.sized(9.5, Font.DemiBold)
                    color: Qt.alpha(TanuGlass.success, 0.18)
                    textColor: TanuGlass.success
                }
                Capsule {
                    objectName: "effectiveBadge"
                    visible: cardModel.effectiveBadge.length > 0
                    text: cardModel.effectiveBadge
                    font: TanuTextStyle.mono(9.5, Font.DemiBold)
                    color: TanuGlass.surface2
                    textColor: TanuGlass.textSecondary
                }
            }

            Item {
                visible: !card.stackedHeader
                Layout.fillWidth: true
                Layout.minimumWidth: 8
            }

            Row {
                id: actions
                visible: cardModel.showsActions
                spacing: 6
                ActionButton {
                    objectName: "smartOffloadButton"
                    text: cardModel.smartOffloadTitle
                    symbol: "bolt.fill"
                    isActive: true
                    onClicked: cardModel.smartOffload()
                }
                ActionButton {
                    objectName: "thawButton"
                    visible: cardModel.showsThaw
                    text: cardModel.thawTitle
                    symbol: "sun.max.fill"
                    onClicked: cardModel.thawAll()
                }
                ActionButton {
                    objectName: "diskLabButton"
                    visible: cardModel.showsDiskLab
                    text: "Disk Lab"
                    symbol: "externaldrive.badge.timemachine"
                    onClicked: cardModel.openDiskLab()
                }
            }
        }

        GridLayout {
            id: gauges
            Layout.fillWidth: true
            columns: Math.max(1, Math.floor((column.width + 14) / (260 + 14)))
            columnSpacing: 14
            rowSpacing: 10

            Repeater {
                model: cardModel.bars
                ColumnLayout {
                    id: gauge
                    required property var modelData
                    readonly property color tint: modelData.usesAccent ? card.accentColor : modelData.tint
                    Layout.fillWidth: true
                    spacing: 5
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            text: gauge.modelData.title
                            font: TanuTextStyle.sized(10, Font.Bold)
                            color: TanuGlass.textSecondary
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "gaugeValue"
                            text: gauge.modelData.value
                            font: TanuTextStyle.mono(10.5, Font.DemiBold)
                            color: TanuGlass.textPrimary
                        }
                    }
                    Item {
                        id: track
                        Layout.fillWidth: true
                        implicitHeight: 6
                        Rectangle { anchors.fill: parent; radius: 3; color: Qt.rgba(1, 1, 1, 0.08) }
                        Rectangle {
                            objectName: "gaugeFill"
                            height: parent.height
                            width: Math.max(gauge.modelData.fraction > 0 ? 4 : 0, Math.min(1, gauge.modelData.fraction) * track.width)
                            radius: 3
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: gauge.tint }
                                GradientStop { position: 1; color: Qt.alpha(gauge.tint, 0.55) }
                            }
                        }
                    }
                }
            }
        }

        GridLayout {
            id: figures
            Layout.fillWidth: true
            columns: Math.max(1, Math.floor((column.width + 8) / (155 + 8)))
            columnSpacing: 8
            rowSpacing: 8
            Repeater {
                model: cardModel.tiles
                Tile { required property var modelData; tile: modelData }
            }
        }
    }
}
