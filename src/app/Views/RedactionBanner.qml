import QtQuick
import TanuKit

// Floats over the top of the canvas in redaction mode, with the way out; the
// queued boxes stay queued.
Rectangle {
    readonly property TanuTexts i18n: TanuTexts { language: studio.language }

    implicitHeight: bannerRow.implicitHeight + 14
    implicitWidth: bannerRow.implicitWidth + 28
    radius: height / 2
    color: Qt.rgba(0, 0, 0, 0.84)
    border.width: 1
    border.color: Qt.alpha(TanuGlass.danger, 0.7)
    Row {
        id: bannerRow
        anchors.centerIn: parent
        spacing: 8
        TanuIcon { anchors.verticalCenter: parent.verticalCenter; name: "crop"; size: 13; color: TanuGlass.danger }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: i18n.t("Redaction Mode — Drag boxes over sensitive text, then click Burn Redactions.",
                    "Sansür Modu — Hassas metnin üzerine kutu çizin, ardından Sansürleri Uygula'ya tıklayın.")
            font: TanuTextStyle.sized(10, Font.Medium)
            color: "white"
        }
        StudioGlassButton {
            objectName: "exitRedaction"
            anchors.verticalCenter: parent.verticalCenter
            text: i18n.t("Exit", "Çık")
            onClicked: studio.editing.isRedactionMode = false
        }
    }
}
