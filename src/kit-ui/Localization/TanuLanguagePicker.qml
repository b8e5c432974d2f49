import QtQuick
import QtQuick.Controls
import TanuKit

// A labelled language picker for settings panes: the title (default
// "Language"), then a glass field showing the chosen entry that opens the
// language menu. Without the title it is 190 to 260 points wide.
Item {
    id: picker

    // Undefined or null: the default title in `language`.
    property var title: undefined
    property string language: TanuLanguage.current
    property bool showTitle: true
    readonly property alias pickerState: pickerState
    readonly property alias menu: menu

    readonly property string shownTitle: (title === undefined || title === null)
                                         ? TanuLanguage.text("Language", "Dil", language) : String(title)
    readonly property string selectionText: pickerState.isFollowingSystem
                                            ? pickerState.systemMenuLabel(language)
                                            : TanuLanguage.displayName(language)

    signal select(string language)

    implicitWidth: showTitle ? row.implicitWidth : Math.min(Math.max(field.implicitWidth, 190), 260)
    implicitHeight: row.implicitHeight

    TanuLanguagePickerState {
        id: pickerState
        onSelected: (language) => picker.select(language)
    }
    onVisibleChanged: if (visible) pickerState.syncFromDefaults()
    Component.onCompleted: pickerState.syncFromDefaults()

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        anchors.horizontalCenter: picker.showTitle ? undefined : parent.horizontalCenter
        spacing: 10

        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: picker.showTitle
            text: picker.shownTitle
            textFormat: Text.PlainText
            font: TanuTextStyle.body
            color: TanuGlass.textPrimary
        }

        Item {
            id: field
            implicitWidth: fieldRow.implicitWidth + 20
            implicitHeight: fieldRow.implicitHeight + 10
            width: picker.showTitle ? implicitWidth : picker.width

            Rectangle {
                anchors.fill: parent
                radius: 7
                color: TanuGlass.surface2
                border.width: 1
                border.color: TanuGlass.borderSubtle
            }
            Row {
                id: fieldRow
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                TextMetrics {
                    id: selectionMetrics
                    font: TanuTextStyle.body
                    text: picker.selectionText
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: picker.showTitle ? Math.ceil(selectionMetrics.advanceWidth)
                                            : Math.min(Math.ceil(selectionMetrics.advanceWidth), field.width - 40)
                    text: picker.selectionText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: TanuTextStyle.body
                    color: TanuGlass.textPrimary
                }
                TanuIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.down"
                    size: 12
                    color: TanuGlass.textSecondary
                }
            }
            TapHandler { onTapped: menu.open() }

            TanuLanguageMenu {
                id: menu
                y: field.height + 4
                pickerState: pickerState
                language: picker.language
            }
        }
    }
}
