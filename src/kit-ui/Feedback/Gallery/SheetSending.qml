import QtQuick
import TanuKit

// The feedback sheet: Sending.
Item {
    width: 640
    height: 800
    TanuFeedbackSheet {
        id: sheet
        anchors.fill: parent
        appName: "TanuPDF"
        shortVersion: "1.4.0"
        buildNumber: "106"
        palette: "deepCobalt"
        closable: true
        Component.onCompleted: { sheet.uiState.email = "ada@example.org"; sheet.uiState.subject = "Crash on open"; sheet.uiState.message = "The program closes when I open a large file."; sheet.uiState.preview({sending: true, screenshots: 1}) }
    }
}
