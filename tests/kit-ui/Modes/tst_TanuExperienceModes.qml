import QtQuick
import QtTest
import TanuKit

Item {
    width: 500
    height: 300

    TanuExperienceModeSwitcher { id: two; modes: []; selection: "pro"; language: "en" }
    TanuExperienceModeSwitcher { id: three; y: 50; modes: TanuExperienceModes.threeTier; selection: "ultra"; accent: "#3355ff"; language: "tr" }
    TanuSidebarToolsDisclosureHeader { id: header; y: 120; width: 300; title: "TOOLS"; badge: "5"; isExpanded: true }

    SignalSpy { id: picks; target: two; signalName: "select" }
    SignalSpy { id: toggles; target: header; signalName: "toggle" }

    function segment(switcher, i) {
        var list = []
        for (var k = 0; k < switcher.segments.length; ++k)
            if (switcher.segments[k].mode !== undefined) list.push(switcher.segments[k])
        return list[i]
    }
    function segmentCount(switcher) {
        var n = 0
        for (var k = 0; k < switcher.segments.length; ++k)
            if (switcher.segments[k].mode !== undefined) ++n
        return n
    }

    TestCase {
        name: "TanuExperienceModes"
        when: windowShown

        function test_emptyListOffersEasyAndPro() {
            compare(segmentCount(two), 2)
            compare(segment(two, 0).mode, "easy")
            compare(two.tooltip, "Switch between Easy (clean) and Pro (full studio) modes · Ctrl+Shift+E")
            compare(three.tooltip, "Kolay, Pro ve Ultra Stüdyo modları arasında geç · Ctrl+Shift+E")
        }

        function test_tappingReportsWithoutSelecting() {
            mouseClick(segment(two, 0))
            compare(picks.count, 1)
            compare(picks.signalArguments[0][0], "easy")
            compare(two.selection, "pro", "the host decides")
            mouseClick(segment(two, 1))
            compare(picks.count, 2, "the selected segment reports too")
        }

        function test_threeTierSizesAndUltraTint() {
            compare(three.threeTier, true)
            var ultra = segment(three, 2)
            compare(ultra.selected, true)
            compare(ultra.color.r.toFixed(3), (255 / 255).toFixed(3))
            compare(ultra.color.g.toFixed(3), (122 / 255).toFixed(3))
            compare(ultra.color.a.toFixed(2), "0.38")
            compare(segment(three, 0).color.a, 0)
            compare(ultra.children[0].spacing, 3.5)
            compare(segment(two, 0).children[0].spacing, 5)
            compare(ultra.children[0].children[1].text, "Ultra")
            compare(segment(three, 0).children[0].children[1].text, "Kolay")
            // Equal segments.
            compare(segment(three, 0).width, segment(three, 2).width)
        }

        function test_headerBadgeAndToggle() {
            compare(header.badgeShown, false, "never while expanded")
            header.isExpanded = false
            compare(header.badgeShown, true)
            header.badge = ""
            compare(header.badgeShown, false)
            mouseClick(header)
            compare(toggles.count, 1)
            compare(header.isExpanded, false, "the host decides")
        }
    }
}
