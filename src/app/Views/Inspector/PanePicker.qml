import QtQuick
import QtQuick.Controls.Basic
import TanuKit
import TanuStudio

// A menu-style picker on glass: the chosen option and a chevron; the popup
// lists every option, the chosen one marked with the accent.
ComboBox {
    id: control

    implicitHeight: 28
    font: TanuTextStyle.sized(12)
    leftPadding: 10
    rightPadding: 26

    contentItem: Text {
        text: control.displayText
        font: control.font
        color: TanuGlass.textPrimary
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
    indicator: TanuIcon {
        name: "chevron.down"
        size: 11
        color: TanuGlass.textSecondary
        x: control.width - width - 10
        anchors.verticalCenter: parent.verticalCenter
    }
    background: Rectangle {
        radius: 8
        color: TanuGlass.surface2
        border.color: TanuGlass.borderSubtle
    }
    delegate: ItemDelegate {
        required property int index
        required property var modelData
        width: control.width
        height: 28
        contentItem: Text {
            text: modelData
            font: control.font
            color: index === control.currentIndex ? InspectorPanes.accent : "#f4ede6"
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle { color: highlighted ? "#3a2c22" : "transparent" }
        highlighted: control.highlightedIndex === index
    }
    popup.background: Rectangle { color: "#221a14"; radius: 8; border.color: TanuGlass.borderSubtle }
}
