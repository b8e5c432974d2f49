import QtQuick
import QtTest
import TanuKit

Item {
    width: 900
    height: 900

    property int taps: 0
    readonly property var gb: 1000000000

    TanuVirtualMemoryHeaderPill { id: pillEn; language: "en"; summary: ({ swapUsedBytes: 512000000, swapTotalBytes: 2 * gb }); onTap: function() { taps++ } }
    TanuVirtualMemoryHeaderPill { id: pillTr; y: 30; language: "tr"; summary: ({ pressureLevel: "critical", activeDiskPoolCount: 1, diskPoolVirtualBytes: 2 * gb }) }

    TanuVirtualMemoryGaugeCard { id: wide; y: 60; width: 640; language: "en"; summary: ({ physicalTotalBytes: 16 * gb, physicalUsedBytes: 4 * gb }) }
    TanuVirtualMemoryGaugeCard { id: narrow; y: 60; x: 650; width: 240; language: "tr"; summary: ({ isRodaZAZRunning: true, swapUsedBytes: 1, swapTotalBytes: 10, physicalTotalBytes: 300000, physicalUsedBytes: 300 }) }

    TanuOffloadProgressBanner {
        id: running
        y: 420; width: 328
        language: "en"
        cancellable: true
        dismissible: true
        progress: ({ isRunning: true, stepIndex: 2, totalSteps: 4, fractionCompleted: 0.001, phaseTitleEN: "Freezing", phaseTitleTR: "Donduruluyor",
                     detailEN: "A long detail line that goes on and on and on and on and on and on and on and on and on", detailTR: "Uzun" })
    }
    TanuOffloadProgressBanner {
        id: stopped
        y: 560; width: 328
        language: "tr"
        compact: true
        cancellable: true
        dismissible: true
        progress: ({ isCompletedSummary: true, stepIndex: 4, totalSteps: 4, fractionCompleted: 0, phaseTitleEN: "Done", phaseTitleTR: "Bitti",
                     detailEN: "x", detailTR: "Uzun bir ayrıntı satırı ki sürüp gider sürüp gider sürüp gider sürüp gider sürüp gider sürüp gider sürüp gider" })
    }

    SignalSpy { id: cancels; target: running; signalName: "cancel" }
    SignalSpy { id: dismissals; target: stopped; signalName: "dismiss" }

    function find(item, name) {
        if (item.objectName === name) return item
        for (var i = 0; i < item.children.length; ++i) {
            var found = find(item.children[i], name)
            if (found) return found
        }
        return null
    }
    function findAll(item, name, out) {
        if (item.objectName === name) out.push(item)
        for (var i = 0; i < item.children.length; ++i) findAll(item.children[i], name, out)
        return out
    }

    TestCase {
        name: "TanuMemoryStatusViews"
        when: windowShown

        function test_pillTitlesTintsAndTap() {
            compare(find(pillEn, "pillTitle").text, "VM: Swap 512.0 MB")
            compare(find(pillTr, "pillTitle").text, "Sanal Bellek: Pool 2.00 GB")
            compare(pillTr.pillState.symbol, "externaldrive.badge.timemachine")
            compare(pillTr.capsule.color.a.toFixed(2), "0.20")
            compare(pillTr.capsule.border.color.r.toFixed(3), TanuGlass.danger.r.toFixed(3))
            mouseClick(pillEn)
            compare(taps, 1, "the host's action runs")
        }

        function test_cardHeaderBarsAndTiles() {
            // The memory application is not installed here: no actions.
            compare(wide.actions.visible, false)
            compare(wide.stackedHeader, false)
            compare(find(wide, "stateBadge").text, "STANDBY")
            var values = findAll(wide, "gaugeValue", [])
            compare(values[0].text, "4.00 GB / 16.00 GB (25%)")
            compare(values[1].text, "0 B (Standby)")
            var fills = findAll(wide, "gaugeFill", [])
            compare(fills[1].width, 0, "nothing allocated, no fill")
            // 0.1 % of physical memory still shows a sliver of 4.
            fills = findAll(narrow, "gaugeFill", [])
            compare(fills[0].width, 4)
            compare(find(narrow, "stateBadge").text, "AÇIK")
            compare(find(narrow, "liveBadge").visible, true)
            compare(find(narrow, "effectiveBadge").text, "Efektif: 300.0 KB")
            compare(find(wide, "effectiveBadge").visible, false)
            compare(findAll(narrow, "tileValue", [])[3].text, "0 donuk")
            // A narrow card wraps its badges under the title.
            verify(narrow.titleGroup.height > find(narrow, "stateBadge").height * 2)
        }

        function test_bannerRunningFullForm() {
            compare(find(running, "stepBadge").children[0].text, "STEP 2/4")
            compare(find(running, "percent").text, "0%")
            compare(running.fill.width, 6, "any progress shows at least 6")
            compare(running.pillGrid.visible, true)
            compare(running.detailText.lineCount, 1)
            verify(running.detailText.truncated)
            compare(find(running, "cancelButton").visible, true)
            compare(find(running, "dismissButton").visible, false)
            mouseClick(find(running, "cancelButton"))
            compare(cancels.count, 1)
        }

        function test_bannerCompletedCompactForm() {
            compare(find(stopped, "stepBadge").children[0].text, "TAMAMLANDI")
            compare(find(stopped, "phaseTitle").text, "Bitti")
            compare(stopped.fill.width, 0)
            compare(stopped.pillGrid.visible, false)
            compare(stopped.detailText.lineCount, 2, "the compact form wraps to two lines")
            compare(find(stopped, "cancelButton").visible, false)
            compare(find(stopped, "bytes").visible, false)
            mouseClick(find(stopped, "dismissButton"))
            compare(dismissals.count, 1)
            compare(stopped.bannerState.accent.g.toFixed(3), TanuGlass.success.g.toFixed(3))
        }
    }
}
