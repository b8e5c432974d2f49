import QtQuick
import QtQuick.Controls
import TanuKit

// A toolbar capsule with a globe and the language's short code ("EN", "PT",
// "ZH-TW") that opens the language menu. `select(language)` tells the caller
// the language a choice resulted in. The menu is made the first time it
// opens, then kept: its entries name every language, many in scripts whose
// fonts nothing else draws; `menu` is null until then.
Item {
    id: button

    property string language: TanuLanguage.current
    readonly property string shortCode: TanuLanguage.shortCode(language)
    readonly property alias pickerState: pickerState
    readonly property alias menu: menuLoader.item

    signal select(string language)

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8

    TanuLanguagePickerState {
        id: pickerState
        onSelected: (language) => button.select(language)
    }

    Loader {
        id: menuLoader
        active: false
        sourceComponent: Component {
            TanuLanguageMenu {
                parent: button
                y: button.height + 4
                pickerState: button.pickerState
                language: button.language
            }
        }
    }

    // Each time the button comes on screen it picks up the stored preference.
    onVisibleChanged: if (visible) pickerState.syncFromDefaults()
    Component.onCompleted: pickerState.syncFromDefaults()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: TanuGlass.surface2
    }
    // The stroke is centred on the capsule's edge.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -0.5
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: TanuGlass.borderSubtle
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        TanuIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "globe"
            size: 12
            color: TanuGlass.textPrimary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.shortCode
            textFormat: Text.PlainText
            font: TanuTextStyle.sized(11, Font.DemiBold)
            color: TanuGlass.textPrimary
        }
    }

    function openMenu() {
        menuLoader.active = true
        menu.open()
    }

    HoverHandler { id: hover }
    TapHandler { onTapped: button.openMenu() }

    ToolTip.visible: hover.hovered && !(menu && menu.visible)
    ToolTip.delay: 600
    ToolTip.text: TanuLanguage.text("Language", "Dil", button.language)
}
