import QtQuick
import TanuKit

// The feedback sheet: Receipt.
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
        Component.onCompleted: { sheet.uiState.preview({receipt: {reference: "TANU-FB-8F3K2", count: 2, message: TanuLanguage.text("Thank you! Your feedback has been received.", "Teşekkürler! Geri bildiriminiz bize ulaştı.")}}) }
    }
}
