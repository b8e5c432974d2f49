import QtQuick
import TanuKit

// The feedback sheet: Filled.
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
        Component.onCompleted: { sheet.uiState.kind = "bug"; sheet.uiState.email = "ada@example.org"; sheet.uiState.senderName = "Ada"; sheet.uiState.subject = "Export button does nothing"; sheet.uiState.message = "Clicking Export in the toolbar leaves the dialog closed; nothing is written."; sheet.uiState.preview({screenshots: 2, hint: TanuLanguage.text("Screenshot pasted from clipboard.", "Panodaki ekran görüntüsü eklendi.")}) }
    }
}
