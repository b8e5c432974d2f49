import QtQuick
import QtTest
import TanuKit

Item {
    width: 700
    height: 1000

    property var selections: []

    TanuLanguageMenuButton {
        id: button
        x: 10
        y: 10
        // A caller that applies the language itself, as the studio's toolbar does.
        onSelect: (language) => { selections.push(language); TanuLanguage.setCurrent(language) }
    }

    TanuLanguagePicker { id: titled; x: 300; y: 10; language: "en" }
    TanuLanguagePicker { id: untitled; x: 300; y: 60; language: "de"; showTitle: false }
    TanuLanguagePicker { id: longUntitled; x: 300; y: 110; language: "pt-PT"; showTitle: false }
    TanuLanguagePicker { id: named; x: 300; y: 160; language: "tr"; title: "Arayüz" }

    TestCase {
        name: "TanuLanguageControls"
        when: windowShown

        function init() {
            TanuLanguage.setFollowSystem()
            button.pickerState.syncFromDefaults()
            button.language = TanuLanguage.current
            selections = []
        }

        function test_entries() {
            var entries = button.pickerState.entries("en")
            compare(entries.length, 39)
            compare(entries[0].kind, "system")
            compare(entries[0].code, "system")
            compare(entries[0].text, "System Language (" + TanuLanguage.nativeName(TanuLanguage.systemResolved()) + ")")
            compare(entries[1].kind, "divider")
            var codes = {}
            for (var i = 2; i < entries.length; ++i) {
                compare(entries[i].kind, "language")
                codes[entries[i].code] = true
                compare(entries[i].text, TanuLanguage.displayName(entries[i].code))
                if (i > 2) {
                    var before = TanuLanguage.englishName(entries[i - 1].code).toLowerCase()
                    var after = TanuLanguage.englishName(entries[i].code).toLowerCase()
                    verify(before.localeCompare(after) <= 0, before + " before " + after)
                }
            }
            compare(Object.keys(codes).length, 37)
            compare(entries[2].code, "ar")
            compare(entries[38].code, "vi")
            verify(button.pickerState.entries("tr")[0].text.startsWith("Sistem Dili ("))
        }

        function test_menuListsTheEntriesWithOneMark() {
            // Made by the first click on the button.
            mouseClick(button)
            verify(button.menu !== null)
            tryCompare(button.menu, "opened", true)
            compare(button.menu.count, 39)
            var marked = []
            for (var i = 0; i < button.menu.count; ++i) {
                var item = button.menu.itemAt(i)
                if (item.marked !== undefined && item.marked) marked.push(item.code)
            }
            compare(marked, ["system"])
            // Choosing German by clicking its entry.
            var german = -1
            for (i = 0; i < button.menu.count; ++i)
                if (button.menu.itemAt(i).code === "de") german = i
            verify(german > 1)
            mouseClick(button.menu.itemAt(german))
            compare(selections, ["de"])
            compare(TanuLanguage.storedPreference(), "de")
            tryCompare(button.menu, "visible", false)
        }

        function test_choosingTheSystemEntryKeepsSystemStored() {
            TanuLanguage.setCurrent("fr")
            button.pickerState.syncFromDefaults()
            compare(button.pickerState.isFollowingSystem, false)
            button.pickerState.choose("system")
            compare(selections, [TanuLanguage.systemResolved()])
            compare(TanuLanguage.storedPreference(), "system", "the caller's setCurrent inside the guard is not stored")
            compare(button.pickerState.isFollowingSystem, true)
            // The guard is down again: a later choice is stored.
            TanuLanguage.setCurrent("it")
            compare(TanuLanguage.storedPreference(), "it")
        }

        function test_choosingTheLanguageInUseWhileFollowingTheSystem() {
            var inUse = TanuLanguage.current
            compare(button.pickerState.isMarked("system", inUse), true)
            compare(button.pickerState.isMarked(inUse, inUse), false)
            button.pickerState.choose(inUse)
            compare(TanuLanguage.storedPreference(), inUse)
            compare(button.pickerState.isFollowingSystem, false)
            compare(button.pickerState.isMarked("system", inUse), false)
            compare(button.pickerState.isMarked(inUse, inUse), true)
            compare(selections, [inUse])
        }

        function test_markFollowsTheCallersLanguage() {
            button.pickerState.choose("en")
            button.language = "de"
            compare(button.pickerState.isMarked("de", button.language), true)
            compare(button.pickerState.isMarked("en", button.language), false)
        }

        function test_shortCode_data() {
            return [
                { tag: "en", language: "en", code: "EN" }, { tag: "tr", language: "tr", code: "TR" },
                { tag: "pt-BR", language: "pt-BR", code: "PT" }, { tag: "pt-PT", language: "pt-PT", code: "PT-PT" },
                { tag: "zh-Hans", language: "zh-Hans", code: "ZH" }, { tag: "zh-Hant", language: "zh-Hant", code: "ZH-TW" },
                { tag: "ar", language: "ar", code: "AR" },
            ]
        }

        function test_shortCode(data) {
            button.language = data.language
            compare(button.shortCode, data.code)
            compare(button.children[button.children.length - 1].children[1].text, data.code)
        }

        function test_pickerTitlesAndWidths() {
            compare(titled.shownTitle, "Language")
            compare(named.shownTitle, "Arayüz")
            untitled.title = null
            compare(untitled.shownTitle, TanuLanguage.text("Language", "Dil", "de"))
            verify(untitled.width >= 190 && untitled.width <= 260, "width " + untitled.width)
            verify(longUntitled.width >= 190 && longUntitled.width <= 260, "width " + longUntitled.width)
            compare(titled.selectionText, "System Language (" + TanuLanguage.nativeName(TanuLanguage.systemResolved()) + ")")
            titled.pickerState.choose("en")
            compare(titled.selectionText, "English")
        }

        function test_layoutDirection() {
            compare(TanuLanguage.layoutDirection("ar"), Qt.RightToLeft)
            compare(TanuLanguage.layoutDirection("he"), Qt.RightToLeft)
            compare(TanuLanguage.layoutDirection("fa"), Qt.RightToLeft)
            compare(TanuLanguage.layoutDirection("tr"), Qt.LeftToRight)
        }
    }
}
