import QtQuick
import QtQuick.Controls
import TanuKit

// The language menu of the picker and the menu button: the system entry, a
// divider, then every language by English name; the chosen entry carries a
// check mark. Texts in `language`.
Menu {
    id: menu

    required property TanuLanguagePickerState pickerState
    property string language: TanuLanguage.current

    // The system entry's words follow `language`; the languages' names do not.
    readonly property var systemEntry: pickerState.entries(language)[0]
    readonly property var languageEntries: pickerState.entries("en").slice(2)
    // Entries read in the direction of the menu's language, whatever script
    // a language's own name begins with.
    readonly property string directionMark: TanuLanguage.isRightToLeft(language) ? "\u200F" : "\u200E"
    property real widestEntry: 0

    background: Rectangle {
        implicitWidth: Math.max(220, menu.widestEntry)
        color: Qt.rgba(0.09, 0.08, 0.14, 0.97)
        radius: 8
        border.width: 1
        border.color: TanuGlass.borderSubtle
    }

    TanuLanguageMenuItem {
        code: menu.systemEntry.code
        text: menu.directionMark + menu.systemEntry.text
        onImplicitWidthChanged: menu.widestEntry = Math.max(menu.widestEntry, implicitWidth)
        marked: menu.pickerState.isMarked(code, menu.language)
        onTriggered: menu.pickerState.choose(code)
    }

    MenuSeparator {
        contentItem: Rectangle { implicitHeight: 1; color: TanuGlass.borderSubtle }
    }

    Instantiator {
        model: menu.languageEntries
        delegate: TanuLanguageMenuItem {
            required property var modelData
            code: modelData.code
            text: menu.directionMark + modelData.text
            marked: menu.pickerState.isMarked(code, menu.language)
            onTriggered: menu.pickerState.choose(code)
            onImplicitWidthChanged: if (menu) menu.widestEntry = Math.max(menu.widestEntry, implicitWidth)
        }
        onObjectAdded: (index, object) => {
            menu.insertItem(index + 2, object)
            menu.widestEntry = Math.max(menu.widestEntry, object.implicitWidth)
        }
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
