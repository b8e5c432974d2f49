import QtQuick
import TanuKit

// The language menu button (open, in the scene's language), its short codes,
// and the picker with and without its title.
Rectangle {
    width: 700
    height: 1000
    color: "#15122a"
    property int settleMilliseconds: 300

    TanuLanguageMenuButton { id: button; x: 16; y: 16 }

    Column {
        x: 380
        y: 16
        spacing: 14
        Row {
            spacing: 8
            TanuLanguageMenuButton { language: "pt-BR" }
            TanuLanguageMenuButton { language: "pt-PT" }
            TanuLanguageMenuButton { language: "zh-Hant" }
            TanuLanguageMenuButton { language: "ar" }
        }
        TanuLanguagePicker { language: TanuLanguage.current }
        TanuLanguagePicker { language: "de"; showTitle: false }
        TanuLanguagePicker { language: "ja"; title: "Interface" }
    }

    Timer {
        interval: 50
        running: true
        onTriggered: button.openMenu()
    }
}
