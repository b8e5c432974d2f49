import QtQuick
import TanuKit

// Every symbol of the icon table with its name, and the placeholder.
Rectangle {
    width: 8 * 110 + 16
    height: Math.ceil((TanuIcons.symbols.length + 1) / 8) * 56 + 16
    color: "white"

    Flow {
        anchors.fill: parent
        anchors.margins: 8
        Repeater {
            model: TanuIcons.symbols.concat(["no.such.symbol"])
            Column {
                width: 110
                height: 56
                spacing: 4
                TanuIcon { anchors.horizontalCenter: parent.horizontalCenter; name: modelData; size: 24 }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideMiddle
                    text: modelData
                    font: TanuTextStyle.caption2
                }
            }
        }
    }
}
