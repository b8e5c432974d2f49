import QtQuick
import QtQuick.Controls
import TanuKit

// A segmented control of the offered experience modes. It shows `selection`
// and reports the user's pick through `select(mode)`; the host changes the
// selection. `modes` are raw values ("easy", "pro", "ultra"); an empty list
// offers Easy and Pro.
Item {
    id: switcher

    property string selection: "easy"
    property var modes: []
    property color accent: TanuGlass.accentViolet
    property string language: TanuLanguage.current

    readonly property var offeredModes: TanuExperienceModes.offered(modes)
    readonly property bool threeTier: offeredModes.length > 2
    readonly property string tooltip: TanuExperienceModes.tooltip(offeredModes.length, language)
    readonly property alias segments: row.children

    signal select(string mode)

    // Segments share the row evenly; each is as wide as the widest label needs.
    property real widestSegment: 0
    readonly property real segmentWidth: (width - 6 - 3 * (offeredModes.length - 1)) / offeredModes.length

    implicitWidth: offeredModes.length * widestSegment + 3 * (offeredModes.length - 1) + 6
    implicitHeight: row.implicitHeight + 6
    onOfferedModesChanged: widestSegment = 0

    Rectangle {
        anchors.fill: parent
        radius: 9
        color: Qt.rgba(1, 1, 1, 0.07)
        border.width: 1
        border.color: TanuGlass.borderSubtle
    }

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: switcher.tooltip

    Row {
        id: row
        x: 3
        y: 3
        spacing: 3

        Repeater {
            model: switcher.offeredModes

            Rectangle {
                id: segment
                required property string modelData
                readonly property string mode: modelData
                readonly property bool selected: mode === switcher.selection
                readonly property color tint: mode === "ultra" ? "#FF7A45" : switcher.accent

                width: switcher.segmentWidth
                implicitWidth: label.implicitWidth + 20
                onImplicitWidthChanged: switcher.widestSegment = Math.max(switcher.widestSegment, implicitWidth)
                Component.onCompleted: switcher.widestSegment = Math.max(switcher.widestSegment, implicitWidth)
                implicitHeight: label.implicitHeight + 12
                radius: 7
                color: selected ? Qt.rgba(tint.r, tint.g, tint.b, 0.38) : "transparent"

                Row {
                    id: label
                    anchors.centerIn: parent
                    spacing: switcher.threeTier ? 3.5 : 5
                    TanuIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: TanuExperienceModes.symbolName(segment.mode)
                        size: switcher.threeTier ? 10.5 : 11
                        color: segment.selected ? "white" : TanuGlass.textSecondary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: TanuExperienceModes.title(segment.mode, switcher.language)
                        textFormat: Text.PlainText
                        font: TanuTextStyle.sized(switcher.threeTier ? 10.5 : 11.5, segment.selected ? Font.Bold : Font.Medium)
                        color: segment.selected ? "white" : TanuGlass.textSecondary
                        maximumLineCount: 1
                        fontSizeMode: Text.HorizontalFit
                        minimumPointSize: font.pointSize * 0.85
                    }
                }

                TapHandler { onTapped: switcher.select(segment.mode) }
            }
        }
    }
}
