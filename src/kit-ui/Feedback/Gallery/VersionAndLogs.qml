import QtQuick
import TanuKit

// The version-and-logs view with its header, a release history of two
// programs (only this one's shows) and a sample log.
Item {
    width: 720
    height: 900
    TanuVersionAndLogsView {
        id: view
        anchors.fill: parent
        appName: "TanuPDF"
        shortVersion: "1.4.0"
        buildNumber: "106"
        palette: "deepCobalt"
        closable: true
        Component.onCompleted: uiState.preview(9)
    }
}
