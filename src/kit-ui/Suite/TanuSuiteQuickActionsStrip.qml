import QtQuick
import QtQuick.Controls
import TanuKit

// A scrolling row of chips that start actions in the memory application, the
// process manager and the system monitor. The host gives its own raw value as
// `currentApp` (its own chips never show), the counts it knows (-1: none) and
// receives every outcome as `feedback(text)`. Nothing reachable: no space at all.
Item {
    id: strip

    property string currentApp: ""
    property int frozenAppCount: -1
    property int problematicCount: -1
    property string language: TanuLanguage.current
    property bool compact: false
    readonly property TanuSuiteQuickActionsState stripState: stripModel
    readonly property bool isEmpty: stripModel.chips.length === 0
    readonly property alias chipRow: chipRow
    readonly property alias header: header

    signal feedback(string text)

    TanuSuiteQuickActionsState {
        id: stripModel
        currentApp: strip.currentApp
        frozenAppCount: strip.frozenAppCount
        problematicCount: strip.problematicCount
        language: strip.language
        compact: strip.compact
        onFeedback: (text) => strip.feedback(text)
    }

    readonly property real hPad: compact ? 2 : 14
    readonly property real vPad: compact ? 0 : 7

    visible: !isEmpty
    implicitWidth: isEmpty ? 0 : row.implicitWidth + 2 * hPad
    implicitHeight: isEmpty ? 0 : row.implicitHeight + 2 * vPad

    Rectangle {
        anchors.fill: parent
        visible: !strip.compact
        color: TanuGlass.surface1
    }

    Flickable {
        anchors.fill: parent
        contentWidth: row.implicitWidth + 2 * strip.hPad
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: row
            x: strip.hPad
            y: strip.vPad
            spacing: strip.compact ? 6 : 8

            Row {
                id: header
                visible: !strip.compact
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                rightPadding: 2
                TanuIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "square.grid.2x2.fill"
                    size: 11
                    color: TanuGlass.textMuted
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: stripModel.headerTitle
                    font: TanuTextStyle.sized(10.5, Font.Bold)
                    color: TanuGlass.textMuted
                }
            }

            Row {
                id: chipRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: row.spacing
                Repeater {
                    model: stripModel.chips
                    Rectangle {
                        id: chip
                        required property var modelData
                        readonly property var chipEntry: modelData
                        readonly property color labelColor: chipEntry.emphasized ? "white" : chipEntry.tint
                        objectName: "chip" + chipEntry.chip
                        implicitWidth: chipLabel.implicitWidth + 2 * (strip.compact ? 8 : 10)
                        implicitHeight: chipLabel.implicitHeight + 2 * (strip.compact ? 4 : 5)
                        width: implicitWidth
                        height: implicitHeight
                        radius: height / 2
                        color: Qt.alpha(chipEntry.tint, chipEntry.emphasized ? 0.30 : 0.14)
                        border.width: 1
                        border.color: Qt.alpha(chipEntry.tint, chipEntry.emphasized ? 0.65 : 0.32)

                        Row {
                            id: chipLabel
                            anchors.centerIn: parent
                            spacing: 5
                            TanuIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: chip.chipEntry.symbol
                                size: strip.compact ? 10.5 : 11.5
                                color: chip.labelColor
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.chipEntry.title
                                font: TanuTextStyle.sized(strip.compact ? 10 : 11, Font.DemiBold)
                                color: chip.labelColor
                                maximumLineCount: 1
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: stripModel.trigger(chip.chipEntry.chip)
                            ToolTip.visible: containsMouse
                            ToolTip.delay: 500
                            ToolTip.text: chip.chipEntry.tooltip
                        }
                    }
                }
            }
        }
    }
}
