import QtQuick
import TanuKit

// "v1.4.2 (87)" as a small capsule label; the running program's version unless
// given another.
Item {
    id: badge

    property string shortVersion: TanuVersionInfo.shortVersion
    property string buildNumber: TanuVersionInfo.buildNumber
    property bool showBuild: false

    readonly property string text: TanuVersionInfo.badgeText(shortVersion, buildNumber, showBuild)

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 5

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: TanuGlass.surface2
        border.width: 1
        border.color: TanuGlass.borderSubtle
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: badge.text
        textFormat: Text.PlainText
        font.family: "DejaVu Sans Mono"
        font.pixelSize: 10
        font.weight: Font.DemiBold
        color: TanuGlass.textSecondary
    }
}
