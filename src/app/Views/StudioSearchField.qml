import QtQuick
import QtQuick.Controls

// The toolbar's find field: mirrors its text into the model's search query
// while typing, runs the search on Return, and takes the keyboard focus once
// for every new value of the model's focus token (Find, Ctrl+F). A field made
// while the token is already above zero only stores it.
TextField {
    id: field
    objectName: "searchField"

    property int lastFocusToken: 0

    width: 165
    height: 22
    padding: 2
    font.pixelSize: 12
    color: "#f4ede6"
    placeholderText: texts.t("Find in PDF (Ctrl+F)", "PDF'de Ara (Ctrl+F)") + (studio.language, "")
    placeholderTextColor: "#a8998c"
    text: studio.searchQuery
    onTextEdited: studio.searchQuery = text
    onAccepted: {
        studio.searchQuery = text
        studio.performSearch()
    }
    background: Rectangle { color: "transparent" }

    function takeToken() {
        if (studio.searchFocusToken === lastFocusToken) return
        lastFocusToken = studio.searchFocusToken
        if (field.Window.window) {
            field.forceActiveFocus()
            field.selectAll()
        }
    }
    Component.onCompleted: takeToken()
    Connections {
        target: studio
        function onChanged() { field.takeToken() }
    }
}
