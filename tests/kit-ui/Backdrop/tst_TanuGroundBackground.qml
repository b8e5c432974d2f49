import QtQuick
import QtQuick.Window
import QtTest
import TanuKit

Item {
    id: root
    width: 400
    height: 300

    MouseArea {
        id: below
        anchors.fill: parent
        property int clicks: 0
        onClicked: clicks++
    }

    TanuGroundBackground {
        id: backdrop
        anchors.fill: parent
        palette: "deepIndigo"
        atmosphere: "sidebarBloom"
        // These tests draw with the software renderer, where the lobes
        // otherwise hold still.
        motionInSoftware: true
    }

    Window {
        id: other
        width: 200
        height: 150
        visible: false
        TanuGroundBackground { id: inOther; anchors.fill: parent; motionInSoftware: true }
    }

    TestCase {
        name: "TanuGroundBackground"
        when: windowShown

        function init() {
            backdrop.motion = "oceanDrift"
            backdrop.intensity = 1
            TanuMotion.reduceMotionPreference = false
            tryCompare(backdrop, "motionRunning", true)
        }

        function test_runsInAVisibleWindowAndStopsForStaticMotion() {
            compare(backdrop.lobe(1).animating, true)
            backdrop.motion = "static"
            compare(backdrop.motionRunning, false)
            var lobe = backdrop.lobe(1)
            compare(lobe.animating, false)
            // At rest the lobe stands at its laid-out place: sidebarBloom's primary bloom.
            compare(lobe.x.toFixed(3), (400 * 0.06).toFixed(3))
            compare(lobe.y.toFixed(3), (300 * 0.34).toFixed(3))
            compare(lobe.scaleX, 1)
            backdrop.motion = "oceanDrift"
            compare(backdrop.motionRunning, true)
        }

        function test_reducedMotionHoldsTheLobesStill() {
            TanuMotion.reduceMotionPreference = true
            compare(TanuMotion.reduceMotion, true)
            compare(backdrop.motionRunning, false)
            TanuMotion.reduceMotionPreference = false
            compare(backdrop.motionRunning, true)
        }

        function test_softwareRendererHoldsTheLobesStill() {
            compare(backdrop.softwareRenderer, true)
            backdrop.motionInSoftware = false
            compare(backdrop.motionRunning, false)
            compare(backdrop.lobe(1).animating, false)
            backdrop.motionInSoftware = true
            compare(backdrop.motionRunning, true)
        }

        function test_hiddenWindowStopsTheMotion() {
            compare(inOther.motionRunning, false, "never shown")
            other.show()
            tryCompare(inOther, "motionRunning", true)
            other.hide()
            tryCompare(inOther, "motionRunning", false)
            other.show()
            tryCompare(inOther, "motionRunning", true)
            other.showMinimized()
            tryCompare(inOther, "motionRunning", false)
            other.close()
        }

        function test_lobesMoveWhileRunning() {
            var first = backdrop.lobe(2)
            wait(300)
            var later = backdrop.lobe(2)
            verify(first.x !== later.x || first.y !== later.y, "the secondary bloom drifts")
        }

        function test_intensityIsClamped() {
            backdrop.intensity = 2
            compare(backdrop.intensity, 1.35)
            compare(backdrop.lobe(1).peakAlpha.toFixed(3), "0.920")
            backdrop.intensity = -1
            compare(backdrop.intensity, 0)
            compare(backdrop.lobe(1).peakAlpha, 0)
            compare(backdrop.lobe(0).peakAlpha.toFixed(2), "0.74")
        }

        function test_clicksPassThrough() {
            mouseClick(root, 200, 150)
            compare(below.clicks, 1)
        }
    }
}
