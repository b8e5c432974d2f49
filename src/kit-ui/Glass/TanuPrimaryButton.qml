import QtQuick
import QtQuick.Templates as T
import TanuKit

// The one prominent action of a group: dark text on a bright plate that dims
// and shrinks a little while pressed.
T.Button {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 14
    rightPadding: 14
    topPadding: 7
    bottomPadding: 7
    font: TanuTextStyle.font("headline")
    opacity: enabled ? 1 : 0.45

    // Pressed, plate and label shrink to 98 % about the centre. The plate
    // shrinks by its geometry rather than a scale transform, which the
    // software renderer draws with seams on rounded rectangles.
    property real pressScale: down ? 0.98 : 1
    Behavior on pressScale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }

    contentItem: Text {
        scale: control.pressScale
        text: control.text
        font: control.font
        color: Qt.rgba(0, 0, 0, 0.9)
        maximumLineCount: 1
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Item {
        implicitWidth: 0
        implicitHeight: 0

        Rectangle {
            anchors.centerIn: parent
            width: parent.width * control.pressScale
            height: parent.height * control.pressScale
            radius: 9
            color: Qt.rgba(1, 1, 1, control.down ? 0.82 : 0.96)
            Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }
        }

        TanuFocusRing { shapeRadius: 9; shown: control.visualFocus }
    }
}
