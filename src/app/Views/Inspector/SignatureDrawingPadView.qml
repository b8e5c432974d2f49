import QtQuick
import TanuKit
import TanuStudio

// The signature pad of the signature tool: one stroke per drag, added to the
// saved signature when the mouse is released; Clear removes it all.
Column {
    id: pad

    spacing: 6

    SignaturePadUIState {
        id: padState
        model: studio
    }

    Item {
        width: pad.width
        height: Math.max(padTitle.implicitHeight, clearButton.implicitHeight)
        Text {
            id: padTitle
            objectName: "signaturePadTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (clearButton.visible ? clearButton.width + 8 : 0)
            text: padState.title
            font: TanuTextStyle.caption2
            color: TanuGlass.textSecondary
            elide: Text.ElideRight
        }
        Text {
            id: clearButton
            objectName: "signaturePadClear"
            visible: padState.hasSavedSignature
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: padState.clearCaption
            font: TanuTextStyle.caption2
            color: TanuGlass.danger
            MouseArea {
                anchors.fill: parent
                anchors.margins: -3
                onClicked: padState.clear()
            }
        }
    }

    Rectangle {
        id: surface
        objectName: "signatureSurface"
        width: pad.width
        height: 84
        radius: 8
        color: Qt.rgba(1, 1, 1, 0.95)
        border.width: 1
        border.color: Qt.rgba(InspectorPanes.accent.r, InspectorPanes.accent.g, InspectorPanes.accent.b, 0.6)

        Text {
            objectName: "signaturePlaceholder"
            visible: padState.showsPlaceholder
            anchors.centerIn: parent
            text: padState.placeholder
            font: TanuTextStyle.caption
            color: Qt.rgba(0.5, 0.5, 0.5, 0.65)
        }

        SignatureInkItem {
            objectName: "signatureInk"
            anchors.fill: parent
            strokes: padState.inkStrokes
            color: padState.inkColor
        }

        MouseArea {
            anchors.fill: parent
            preventStealing: true
            onPressed: function(mouse) { padState.dragChanged(mouse.x, mouse.y, surface.width, surface.height) }
            onPositionChanged: function(mouse) { padState.dragChanged(mouse.x, mouse.y, surface.width, surface.height) }
            onReleased: padState.dragEnded()
            onCanceled: padState.dragEnded()
        }
    }
}
