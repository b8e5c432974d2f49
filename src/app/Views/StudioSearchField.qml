import QtQuick
import QtQuick.Controls
import TanuKit

// The toolbar's find field: mirrors its text into the model's search query
// while typing, searches on Return (Return again: the next match), and takes
// the keyboard focus once for every new value of the model's focus token
// (Find, Ctrl+F). A field made
// while the token is already above zero acts on it at once: it takes the
// focus when it is in a window, else it only stores the token.
TextField {
    id: field
    objectName: "searchField"

    property int lastFocusToken: 0
    readonly property TanuTexts i18n: TanuTexts { language: studio.language }

    implicitWidth: 165
    implicitHeight: 22
    leftPadding: 4
    rightPadding: 4
    topPadding: 2
    bottomPadding: 2
    font: TanuTextStyle.sized(11.5)
    color: TanuGlass.textPrimary
    placeholderText: i18n.t("Find in PDF (Ctrl+F)", "PDF'de Ara (Ctrl+F)")
    placeholderTextColor: TanuGlass.textMuted
    selectionColor: Qt.rgba(1, 1, 1, 0.28)
    selectedTextColor: TanuGlass.textPrimary
    verticalAlignment: TextInput.AlignVCenter
    text: studio.search.searchQuery
    onTextEdited: studio.search.searchQuery = text
    onAccepted: {
        studio.search.searchQuery = text
        studio.submitSearch()
    }
    background: Item {}

    function takeToken() {
        if (studio.search.searchFocusToken === lastFocusToken)
            return
        lastFocusToken = studio.search.searchFocusToken
        if (field.Window.window) {
            field.forceActiveFocus()
            field.selectAll()
        }
    }
    Component.onCompleted: takeToken()
    Connections {
        target: studio.search
        function onChanged() { field.takeToken() }
    }
}
