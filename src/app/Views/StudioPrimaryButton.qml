import QtQuick
import TanuKit

// The prominent action of a group, with an optional symbol before its text.
TanuPrimaryButton {
    id: button

    property string symbol
    property font labelFont: TanuTextStyle.font("headline")

    font: labelFont
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        scale: button.pressScale
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 5
            TanuIcon {
                visible: button.symbol.length > 0
                anchors.verticalCenter: parent.verticalCenter
                name: button.symbol
                size: button.labelFont.pixelSize + 2
                color: Qt.rgba(0, 0, 0, 0.9)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font: button.labelFont
                color: Qt.rgba(0, 0, 0, 0.9)
            }
        }
    }
}
