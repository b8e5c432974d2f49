import QtQuick
import TanuKit

// The program's version as a small capsule: "v1.4.0", with " (106)" when the
// build is shown.
Rectangle {
    id: badge

    property string shortVersion
    property string buildNumber
    property bool showBuild: true
    property color tint: TanuFeedbackActions.token("textPrimary")

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: height / 2
    color: TanuFeedbackActions.token("surface2")
    border.color: TanuFeedbackActions.token("borderSubtle")
    border.width: 1

    Text {
        id: label
        anchors.centerIn: parent
        text: "v" + badge.shortVersion + (badge.showBuild ? " (" + badge.buildNumber + ")" : "")
        font: TanuFeedbackActions.font("caption2", Font.DemiBold, true)
        color: badge.tint
    }
}
