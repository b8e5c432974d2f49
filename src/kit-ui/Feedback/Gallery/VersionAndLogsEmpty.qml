import QtQuick
import TanuKit

// The version-and-logs view without a header (hosted), with no release
// history and an empty log, over a dark host background.
Rectangle {
    width: 720
    height: 560
    color: "#151a2e"
    TanuVersionAndLogsView {
        anchors.fill: parent
        appName: "TanuGalleryEmpty"
        shortVersion: "1.0.0"
        buildNumber: "100"
        releaseLogFile: "/nonexistent/release-log.jsonl"
    }
}
