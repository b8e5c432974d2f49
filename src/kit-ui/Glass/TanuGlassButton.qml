import QtQuick
import QtQuick.Templates as T
import TanuKit

// Secondary actions and toggles: a translucent glass plate, brighter with a
// stronger border while `isActive`; pressed, it only dims.
T.Button {
    id: control

    property bool isActive: false

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 11
    rightPadding: 11
    topPadding: 6
    bottomPadding: 6
    font: TanuTextStyle.sized(12.5, Font.Medium)
    opacity: !enabled ? 0.45 : (down ? 0.78 : 1)

    contentItem: Text {
        text: control.text
        font: control.font
        color: TanuGlass.textPrimary
        maximumLineCount: 1
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: 8
        color: control.isActive ? TanuGlass.surface3 : TanuGlass.surface2
        border.width: 1
        border.color: control.isActive ? TanuGlass.borderStrong : TanuGlass.borderSubtle

        TanuFocusRing { shapeRadius: 8; shown: control.visualFocus }
    }
}
