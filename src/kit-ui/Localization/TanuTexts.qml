import QtQml
import TanuKit

// A view's two-language texts, in one language:
//
//   readonly property TanuTexts i18n: TanuTexts { language: root.language }
//   Text { text: i18n.t("Cancel", "Vazgeç") }
//
// A blank language is the interface language. t() reads the language, so a
// binding that calls it is evaluated again when the language changes.
QtObject {
    property string language

    function t(en, tr) {
        return TanuLanguage.text(en, tr, language.length > 0 ? language : TanuLanguage.current)
    }
}
