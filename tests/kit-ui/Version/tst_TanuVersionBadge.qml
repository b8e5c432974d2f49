import QtQuick
import QtTest
import TanuKit

Item {
    width: 200
    height: 60

    TanuVersionBadge { id: plain; shortVersion: "1.4.2"; buildNumber: "87" }
    TanuVersionBadge { id: withBuild; y: 30; shortVersion: "1.4.2"; buildNumber: "87"; showBuild: true }

    TestCase {
        name: "TanuVersionBadge"
        when: windowShown

        function test_textAndPadding() {
            compare(plain.text, "v1.4.2")
            compare(withBuild.text, "v1.4.2 (87)")
            var label = withBuild.children[1]
            compare(withBuild.implicitWidth, label.implicitWidth + 14)
            compare(withBuild.implicitHeight, label.implicitHeight + 5)
            compare(label.font.pixelSize, 10)
            compare(label.font.weight, Font.DemiBold)
        }

        function test_defaultsToTheRunningProgram() {
            var badge = createTemporaryObject(Qt.createComponent("qrc:/qt/qml/TanuKit/Version/TanuVersionBadge.qml"), parent)
            verify(badge !== null)
            compare(badge.shortVersion, TanuVersionInfo.shortVersion)
            verify(badge.text.startsWith("v"))
        }
    }
}
