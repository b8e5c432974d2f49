import QtQuick
import QtTest
import TanuKit

Item {
    width: 500
    height: 300

    Column {
        spacing: 10
        TanuPrimaryButton { id: primary; text: "Send" }
        TanuGlassButton { id: glass; text: "Cancel" }
        TanuGlassButton { id: activeGlass; text: "Active"; isActive: true }
        TanuToastBanner { id: errorToast; message: "Could not save"; isError: true }
        TanuToastBanner { id: successToast; message: "Saved" }
    }

    MouseArea {
        id: under
        property int clicks: 0
        x: 0; y: 250; width: 300; height: 50
        onClicked: clicks++
    }
    TanuToastBanner { id: overlay; x: 10; y: 255; message: "Over the mouse area" }

    SignalSpy { id: primaryClicks; target: primary; signalName: "clicked" }

    function plate(button) { return button.background.children[0] }
    function ring(button) { return button.background.children[button.background.children.length - 1] }
    function rgba(c) { return [c.r.toFixed(3), c.g.toFixed(3), c.b.toFixed(3), c.a.toFixed(3)].join(",") }

    TestCase {
        name: "TanuGlassControls"
        when: windowShown

        function init() {
            primary.enabled = true
            glass.enabled = true
            primary.focus = false
            glass.focus = false
            primaryClicks.clear()
        }

        function test_primaryPressedDimsThePlateAndShrinks() {
            compare(plate(primary).color.a.toFixed(2), "0.96")
            mousePress(primary)
            verify(primary.down)
            tryVerify(function() { return plate(primary).color.a.toFixed(2) === "0.82" }, 1000)
            tryCompare(primary, "pressScale", 0.98)
            compare(plate(primary).width.toFixed(2), (primary.width * 0.98).toFixed(2))
            mouseRelease(primary)
            tryCompare(primary, "pressScale", 1)
            compare(primaryClicks.count, 1)
        }

        function test_glassPressedOnlyDims() {
            mousePress(glass)
            compare(glass.opacity.toFixed(2), "0.78")
            compare(glass.scale, 1)
            mouseRelease(glass)
            compare(glass.opacity, 1)
        }

        function test_activeGlassUsesTheStrongerTokens() {
            compare(rgba(activeGlass.background.color), rgba(TanuGlass.surface3))
            compare(rgba(activeGlass.background.border.color), rgba(TanuGlass.borderStrong))
            compare(rgba(glass.background.color), rgba(TanuGlass.surface2))
            compare(rgba(glass.background.border.color), rgba(TanuGlass.borderSubtle))
        }

        function test_disabledButtonsFadeAndIgnoreClicks() {
            primary.enabled = false
            primaryClicks.clear()
            mouseClick(primary)
            compare(primaryClicks.count, 0)
            verify(primary.opacity < 0.5)
            glass.enabled = false
            verify(glass.opacity < 0.5)
        }

        function test_keyboardFocusShowsTheRing() {
            compare(ring(primary).visible, false)
            primary.forceActiveFocus(Qt.TabFocusReason)
            verify(primary.visualFocus)
            compare(ring(primary).visible, true)
            glass.forceActiveFocus(Qt.TabFocusReason)
            compare(ring(primary).visible, false)
            compare(ring(glass).visible, true)
            primaryClicks.clear()
            primary.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            compare(primaryClicks.count, 1)
        }

        function test_toastSymbolsAndColours() {
            var errorIcon = errorToast.children[errorToast.children.length - 1].children[0]
            compare(errorIcon.name, "exclamationmark.triangle.fill")
            compare(rgba(errorIcon.color), rgba(TanuGlass.warning))
            var successIcon = successToast.children[successToast.children.length - 1].children[0]
            compare(successIcon.name, "checkmark.circle.fill")
            compare(rgba(successIcon.color), rgba(TanuGlass.success))
        }

        function test_clickOnAToastReachesTheControlBelow() {
            mouseClick(overlay, overlay.width / 2, overlay.height / 2)
            compare(under.clicks, 1)
        }
    }
}
