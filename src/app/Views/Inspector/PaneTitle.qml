import QtQuick
import TanuKit

// A card's title: its symbol and text, subheadline semibold.
Row {
    property alias text: label.text
    property string icon
    spacing: 6

    TanuIcon { name: parent.icon; size: 13; color: TanuGlass.textPrimary; anchors.verticalCenter: parent.verticalCenter }
    Text {
        id: label
        font: TanuTextStyle.sized(11, Font.DemiBold)
        color: TanuGlass.textPrimary
        anchors.verticalCenter: parent.verticalCenter
    }
}
