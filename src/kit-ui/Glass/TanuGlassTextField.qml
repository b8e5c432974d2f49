import QtQuick
import QtQuick.Templates as T
import TanuKit

// The glass look of a text field: plain text on surface2 with a 1-point
// borderSubtle border inside the rounded edge.
T.TextField {
    id: control

    property real cornerRadius: 8
    property real horizontalPadding: 10
    property real verticalPadding: 7

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, 160)
    implicitHeight: Math.max(implicitBackgroundHeight, contentHeight + topPadding + bottomPadding)
    leftPadding: horizontalPadding
    rightPadding: horizontalPadding
    topPadding: verticalPadding
    bottomPadding: verticalPadding
    font: TanuTextStyle.sized(12.5)
    color: TanuGlass.textPrimary
    placeholderTextColor: TanuGlass.textMuted
    selectionColor: Qt.rgba(1, 1, 1, 0.28)
    selectedTextColor: TanuGlass.textPrimary
    opacity: enabled ? 1 : 0.45
    verticalAlignment: TextInput.AlignVCenter

    Text {
        x: control.leftPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.height
        verticalAlignment: Text.AlignVCenter
        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        elide: Text.ElideRight
        visible: !control.length && !control.preeditText
    }

    background: Rectangle {
        radius: control.cornerRadius
        color: TanuGlass.surface2
        border.width: 1
        border.color: control.activeFocus ? TanuGlass.borderStrong : TanuGlass.borderSubtle
    }
}
