import QtQuick
import QtTest
import TanuKit

Item {
    TanuMenuElementList {
        id: submenu
        property var chosen: []
        onSelect: (language) => { chosen.push(language); TanuLanguage.setCurrent(language) }
    }

    TestCase {
        name: "TanuLanguageSubmenu"

        function init() {
            TanuLanguage.setFollowSystem()
            submenu.chosen = []
            submenu.current = "en"
        }

        function markedTitles(entries) {
            return entries.filter(function(e) { return e.title.startsWith("\u2713 ") }).map(function(e) { return e.title })
        }

        function test_alwaysThirtyNineElements_data() {
            return [ { tag: "English", language: "en", title: "Language", system: "System Language (" },
                     { tag: "Turkish", language: "tr", title: "Dil", system: "Sistem Dili (" } ]
        }

        function test_alwaysThirtyNineElements(data) {
            TanuLanguage.setCurrent(data.language)
            submenu.current = data.language
            var entries = submenu.open()
            compare(entries.length, 39)
            compare(submenu.title, data.title)
            compare(entries[1].kind, "divider")
            verify(entries[0].title.startsWith(data.system), entries[0].title)
            for (var i = 2; i < 39; ++i) {
                compare(entries[i].kind, "item")
                compare(entries[i].enabled, true)
            }
            var marks = markedTitles(entries)
            compare(marks.length, 1)
            compare(marks[0], "\u2713 " + TanuLanguage.displayName(data.language))
        }

        function test_systemEntryKeepsSystemStored() {
            var entries = submenu.open()
            compare(markedTitles(entries).length, 1)
            verify(entries[0].title.startsWith("\u2713 "))
            submenu.trigger(0)
            compare(submenu.chosen, [TanuLanguage.systemResolved()])
            compare(TanuLanguage.storedPreference(), "system")
        }

        function test_choosingALanguageStoresItFirst() {
            var entries = submenu.open()
            var german = entries.findIndex(function(e) { return e.title === "Deutsch (German)" })
            verify(german > 1)
            submenu.trigger(german)
            compare(submenu.chosen, ["de"])
            compare(TanuLanguage.storedPreference(), "de")
            submenu.current = "de"
            compare(markedTitles(submenu.open()), ["\u2713 Deutsch (German)"])
        }
    }
}
