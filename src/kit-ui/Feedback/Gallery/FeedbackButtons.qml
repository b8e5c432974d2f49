import QtQuick
import TanuKit

// The feedback button in both looks, and the version badge button with and
// without the build and the feedback button.
Rectangle {
    width: 520
    height: 120
    color: "#151a2e"
    Column {
        x: 16
        y: 16
        spacing: 14
        Row {
            spacing: 16
            TanuFeedbackButton { appName: "TanuPDF"; shortVersion: "1.4.0"; buildNumber: "106"; style: "labeledPill" }
            TanuFeedbackButton { appName: "TanuPDF"; shortVersion: "1.4.0"; buildNumber: "106"; style: "compactIcon"; anchors.verticalCenter: parent.verticalCenter }
        }
        Row {
            spacing: 24
            TanuVersionBadgeButton { appName: "TanuPDF"; shortVersion: "1.4.0"; buildNumber: "106" }
            TanuVersionBadgeButton { appName: "TanuPDF"; shortVersion: "1.4.0"; buildNumber: "106"; showBuild: false; showFeedbackButton: false }
        }
    }
}
