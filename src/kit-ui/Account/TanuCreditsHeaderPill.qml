import QtQuick
import QtQuick.Controls
import TanuKit

// The toolbar capsule with the shared credit balance: a health dot, the
// available credits (or "Credits"), a warning mark when the account needs
// attention; the tooltip adds the e-mail and the first warning; a click
// opens the wallet popover below the pill.
Item {
    id: pill
    property TanuCreditsAccountStore store
    property color accentColor: TanuGlass.accentViolet
    property string language: ""
    property bool isPopoverPresented: false
    readonly property TanuCreditsViewState viewState: pillState

    implicitWidth: capsule.width
    implicitHeight: capsule.height

    TanuCreditsViewState {
        id: pillState
        store: pill.store
        language: pill.language
    }
    Component.onCompleted: pillState.appeared()

    Rectangle {
        id: capsule
        width: row.implicitWidth + 18
        height: row.implicitHeight + 9
        radius: height / 2
        color: TanuGlass.surface2
        border.width: 1
        border.color: Qt.alpha(TanuGlass[pillState.borderRole], pillState.borderOpacity)

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 5
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 7; height: 7; radius: 3.5
                color: TanuGlass[pillState.healthRole]
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: pillState.pillLabel
                font.family: TanuTextStyle.font("body", true).family
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: TanuGlass.textPrimary
            }
            TanuIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: pillState.showsWarningMark
                name: "exclamationmark.triangle.fill"
                size: 11
                color: TanuGlass[pillState.warningMarkRole]
            }
        }

        MouseArea {
            id: hit
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: pill.isPopoverPresented = !pill.isPopoverPresented
            ToolTip.visible: containsMouse
            ToolTip.text: pillState.pillTooltip
        }
    }

    // Below the pill, kept 8 points inside the window; the view is its surface.
    Popup {
        objectName: "creditsPopover"
        y: capsule.height + 6
        x: Math.min(0, pill.width - 352)
        margins: 8
        padding: 0
        // Escape closes it.
        focus: true
        visible: pill.isPopoverPresented
        onClosed: pill.isPopoverPresented = false
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        background: Item {}
        // Built the first time it opens, then kept.
        contentItem: Loader {
            active: pill.isPopoverPresented
            onActiveChanged: if (active) active = true
            sourceComponent: TanuCreditsWalletPopover {
                store: pill.store
                accentColor: pill.accentColor
                language: pillState.resolvedLanguage
            }
        }
    }
}
