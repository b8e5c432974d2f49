import QtQuick
import TanuKit

// The feedback sheet: Error.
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
        Component.onCompleted: { sheet.uiState.email = "ada@"; sheet.uiState.message = "Too short"; sheet.uiState.preview({error: TanuLanguage.text("Please enter a valid email address.", "Lütfen geçerli bir e-posta adresi girin.")}) }
    }
}
