import QtQuick
import TanuKit

// The feedback sheet: Empty.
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
        Component.onCompleted: {  }
    }
}
