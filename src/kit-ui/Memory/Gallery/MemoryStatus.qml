import QtQuick
import TanuKit

// The virtual-memory pill in its four tints, the gauge card on a busy and an
// idle machine (wide and narrow), and the offload banner running, completed
// and stopped, full and compact.
Rectangle {
    width: 1200
    height: 900
    color: "#15122a"

    readonly property var gb: 1000000000
    readonly property var busy: ({
        physicalTotalBytes: 16 * gb, physicalUsedBytes: 13.4 * gb, swapTotalBytes: 4 * gb, swapUsedBytes: 1.2 * gb,
        swapEncrypted: true, pressureLevel: "warning", isRodaZAZRunning: true,
        activeDiskPoolCount: 1, diskPoolVirtualBytes: 8 * gb, diskPoolActualDiskBytes: 2.5 * gb, diskPoolNames: ["Pool-A"],
        mountedSparseDiskCount: 1, sparseDiskVirtualBytes: 20 * gb, sparseDiskActualBytes: 3 * gb, sparseDiskNames: ["scratch.sparsebundle"],
        frozenAppCount: 3, reclaimedFromFrozenBytes: 900000000 })
    readonly property var idle: ({ physicalTotalBytes: 16 * gb, physicalUsedBytes: 6 * gb, swapTotalBytes: 2 * gb })
    readonly property var critical: ({ physicalTotalBytes: 8 * gb, physicalUsedBytes: 7.9 * gb, pressureLevel: "critical",
        activeDiskPoolCount: 1, diskPoolVirtualBytes: 4 * gb, diskPoolActualDiskBytes: 1 * gb })
    readonly property var swapOnly: ({ physicalTotalBytes: 8 * gb, physicalUsedBytes: 5 * gb, swapTotalBytes: 2 * gb, swapUsedBytes: 512000000 })

    Column {
        x: 16; y: 16
        spacing: 10
        Row {
            spacing: 10
            TanuVirtualMemoryHeaderPill { summary: idle }
            TanuVirtualMemoryHeaderPill { summary: swapOnly }
            TanuVirtualMemoryHeaderPill { summary: busy }
            TanuVirtualMemoryHeaderPill { summary: critical }
            TanuVirtualMemoryHeaderPill { summary: ({ pressureLevel: "warning" }) }
        }
        Row {
            spacing: 16
            TanuVirtualMemoryGaugeCard { width: 640; summary: busy; accentColor: "#5AA9FF" }
            TanuVirtualMemoryGaugeCard { width: 380; summary: critical }
        }
        TanuVirtualMemoryGaugeCard { width: 640; summary: idle }
        Row {
            spacing: 16
            Column {
                spacing: 10
                TanuOffloadProgressBanner {
                    width: 560
                    cancellable: true
                    progress: ({ isRunning: true, stepIndex: 2, totalSteps: 4, fractionCompleted: 0.375,
                        phaseTitleEN: "Freezing idle apps", phaseTitleTR: "Boştaki uygulamalar donduruluyor",
                        detailEN: "Firefox, Thunderbird and 2 more are paused", detailTR: "Firefox, Thunderbird ve 2 uygulama duraklatıldı",
                        allocatedBytes: 1200000000, targetBytes: 3000000000, livePressure: "warning" })
                }
                TanuOffloadProgressBanner {
                    width: 560
                    dismissible: true
                    progress: ({ isCompletedSummary: true, stepIndex: 4, totalSteps: 4, fractionCompleted: 1,
                        phaseTitleEN: "Offload complete", phaseTitleTR: "Rahatlatma tamamlandı",
                        detailEN: "Released 2.4 GB", detailTR: "2,4 GB iade edildi" })
                }
            }
            Column {
                spacing: 10
                TanuOffloadProgressBanner {
                    width: 420
                    compact: true
                    cancellable: true
                    progress: ({ isRunning: true, stepIndex: 3, totalSteps: 4, fractionCompleted: 0.62,
                        phaseTitleEN: "Swap wave", phaseTitleTR: "Swap dalgası",
                        detailEN: "Moving cold pages of 14 processes into swap; the system stays responsive while this runs",
                        detailTR: "14 sürecin soğuk sayfaları swap alanına taşınıyor; bu sırada sistem yanıt vermeye devam eder",
                        allocatedBytes: 2100000000, targetBytes: 3000000000, livePressure: "critical" })
                }
                TanuOffloadProgressBanner {
                    width: 420
                    dismissible: true
                    progress: ({ stepIndex: 3, totalSteps: 4, fractionCompleted: 1.7,
                        phaseTitleEN: "Stopped", phaseTitleTR: "Durduruldu" })
                }
            }
        }
    }
}
