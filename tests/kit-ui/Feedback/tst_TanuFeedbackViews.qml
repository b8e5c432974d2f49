import QtQuick
import QtTest
import TanuKit

Item {
    width: 700
    height: 900

    TanuFeedbackSheet { id: plain; width: 600; height: 700; appName: "TanuPDF"; shortVersion: "1.4.0"; language: "en" }
    TanuFeedbackSheet { id: arabic; width: 600; height: 700; appName: "TanuPDF"; language: "ar"; closable: true; visible: false }
    TanuVersionAndLogsView { id: hosted; width: 720; height: 560; appName: "ViewsSample"; shortVersion: "1.0.0"; buildNumber: "3"; visible: false }
    TanuVersionAndLogsView { id: closableLogs; width: 720; height: 560; appName: "ViewsSample"; palette: "deepCobalt"; closable: true; visible: false }
    TanuFeedbackButton { id: compact; x: 650; style: "compactIcon"; appName: "TanuPDF"; language: "tr" }
    TanuFeedbackButton { id: pill; x: 400; y: 850; style: "labeledPill"; appName: "TanuPDF"; language: "tr" }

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
        name: "TanuFeedbackViews"
        when: windowShown

        function test_withoutCloseActionThereIsNoCloseButtonOrDone() {
            compare(findNamed(plain, "closeButton").visible, false)
            plain.uiState.preview({receipt: {reference: "R", count: 0, message: "m"}})
            compare(findNamed(plain, "receiptCard").visible, true)
            compare(plain.uiState.cameraCountText, "")
            plain.uiState.sendAnother()
        }

        function test_rightToLeftLanguagesMirrorTheSheet() {
            compare(arabic.LayoutMirroring.enabled, true)
            compare(plain.LayoutMirroring.enabled, false)
        }

        function test_hostedLogsViewHasNoHeader() {
            compare(findNamed(hosted, "header").visible, false)
        }

        function test_theSheetAndTheClosableLogsViewLieOnTheKitsGround() {
            var cases = [{view: plain, palette: "deepViolet"}, {view: closableLogs, palette: "deepCobalt"}]
            for (var i = 0; i < cases.length; ++i) {
                var ground = findNamed(cases[i].view, "ground")
                verify(ground, "a ground under view " + i)
                compare(ground.palette, cases[i].palette)
                compare(ground.atmosphere, "automatic")
                compare(ground.motion, "oceanDrift")
                compare(ground.intensity, 1)
                compare(ground.showGrain, false)
                compare(ground.focalShift, Qt.size(0, 0))
                compare(ground.width, cases[i].view.width)
                compare(ground.height, cases[i].view.height)
            }
            compare(findNamed(hosted, "ground"), null, "a hosted logs view draws no ground of its own")
        }

        function test_buttonTextsAndTheCompactCapsule() {
            compare(pill.label, "Geri Bildirim & Fikir Gönder")
            compare(compact.tooltip, "Sizi dinliyoruz — Hata bildir veya fikir paylaş")
            var capsule = findNamed(compact, "compactCapsule")
            verify(capsule.visible)
            // The capsule is the hit area, padding included, and takes no keyboard focus.
            compare(capsule.children[1].width, capsule.width)
            compare(capsule.children[1].height, capsule.height)
            compare(capsule.activeFocusOnTab, false)
            compare(compact.implicitWidth, capsule.width)
        }
    }
}
