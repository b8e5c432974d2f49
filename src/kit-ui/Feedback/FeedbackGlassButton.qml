import QtQuick
import QtQuick.Controls
import TanuKit

// A secondary button of the about and feedback views: an optional symbol and
// a text on a translucent capsule.
AbstractButton {
    id: button

    property string symbol
    property font labelFont: TanuTextStyle.caption
    property string help

    implicitWidth: row.implicitWidth + 16
    implicitHeight: Math.max(26, row.implicitHeight + 10)
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    opacity: enabled ? 1 : 0.45

    ToolTip.visible: help.length > 0 && hovered
    ToolTip.text: help
    ToolTip.delay: 600

    background: Rectangle {
        radius: height / 2
        color: button.down ? TanuFeedbackActions.token("surface3")
                           : button.hovered ? TanuFeedbackActions.token("surface3") : TanuFeedbackActions.token("surface2")
        border.color: TanuFeedbackActions.token("borderSubtle")
        border.width: 1
    }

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
                color: TanuFeedbackActions.token("textPrimary")
            }
            Text {
                visible: button.text.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font: button.labelFont
                color: TanuFeedbackActions.token("textPrimary")
            }
        }
    }
}
