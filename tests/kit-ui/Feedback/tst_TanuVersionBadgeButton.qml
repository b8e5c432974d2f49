import QtQuick
import QtTest
import TanuKit

Item {
    width: 300
    height: 60

    TanuVersionBadgeButton {
        id: badgeButton
        appName: "BadgeSample"
        shortVersion: "1.4.0"
        buildNumber: "106"
        language: "en"
        showBuild: false
    }
    TanuVersionBadgeButton {
        id: bare
        y: 30
        appName: "BadgeSample"
        shortVersion: "2.0.0"
        buildNumber: "7"
        language: "tr"
        showFeedbackButton: false
    }

    function findNamed(item, name) {
        if (item.objectName === name)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        name: "TanuVersionBadgeButton"
        when: windowShown

        function test_badgeOpensTheViewInASheetOfAtLeast720By560() {
            var badge = findNamed(badgeButton, "versionBadge")
            verify(badge)
            compare(badgeButton.sheet.visible, false)
            mouseClick(badge)
            compare(badgeButton.isPresented, true)
            tryCompare(badgeButton.sheet, "visible", true)
            verify(badgeButton.sheet.minimumWidth >= 720)
            verify(badgeButton.sheet.minimumHeight >= 560)
            verify(badgeButton.sheet.width >= 720 && badgeButton.sheet.height >= 560)

            // Its view starts on "All" and closes through its own close action.
            tryVerify(function() { return badgeButton.sheetView !== null }, 2000, "the view is built when the sheet opens")
            var view = badgeButton.sheetView
            compare(view.closable, true)
            compare(view.uiState.selectedMinLevel, 0)
            view.uiState.selectLevel(3)
            view.closed()
            compare(badgeButton.isPresented, false)
            tryCompare(badgeButton.sheet, "visible", false)

            // A new opening builds a fresh view.
            mouseClick(badge)
            tryCompare(badgeButton.sheet, "visible", true)
            tryVerify(function() { return badgeButton.sheetView !== null })
            compare(badgeButton.sheetView.uiState.selectedMinLevel, 0)
            badgeButton.isPresented = false
        }

        function test_helpNamesTheBuildWhateverTheBadgeShows() {
            compare(badgeButton.help, "Version v1.4.0 (106) — Click to view Release History & Logs")
            compare(bare.help, "Sürüm v2.0.0 (7) — Sürüm Geçmişi ve Logları görmek için tıklayın")
            compare(findNamed(badgeButton, "feedbackButton").visible, true)
            compare(findNamed(bare, "feedbackButton").visible, false)
        }
    }
}
