import QtQuick
import QtQuick.Controls
import TanuKit

// A glass button with an optional symbol before its text, and a hover help.
TanuGlassButton {
    id: button

    property string symbol
    property font labelFont: TanuTextStyle.caption
    property string help

    hoverEnabled: true
    leftPadding: text.length > 0 ? 10 : 7
    rightPadding: text.length > 0 ? 10 : 7
    ToolTip.visible: help.length > 0 && hovered
    ToolTip.text: help
    ToolTip.delay: 600

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 5
            TanuIcon {
                visible: button.symbol.length > 0
                anchors.verticalCenter: parent.verticalCenter
                name: button.symbol
                size: button.labelFont.pixelSize + 2
                color: TanuGlass.textPrimary
            }
            Text {
                visible: button.text.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font: button.labelFont
                color: TanuGlass.textPrimary
            }
        }
    }
}
