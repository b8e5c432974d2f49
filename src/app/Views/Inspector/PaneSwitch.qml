import QtQuick
import QtQuick.Templates as T
import TanuKit
import TanuStudio

// A small switch with its label after it, amber while on.
T.Switch {
    id: control

    implicitWidth: implicitContentWidth + leftPadding + rightPadding + indicator.width + spacing
    implicitHeight: Math.max(indicator.height, implicitContentHeight)
    spacing: 8
    padding: 0
    font: TanuTextStyle.caption
    opacity: enabled ? 1 : 0.45

    indicator: Rectangle {
        x: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 16
        radius: 8
        color: control.checked ? InspectorPanes.accent : TanuGlass.surface3
        border.width: 1
        border.color: TanuGlass.borderSubtle
        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12
            radius: 6
            color: "white"
        }
    }

    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: TanuGlass.textPrimary
        verticalAlignment: Text.AlignVCenter
    }
}
