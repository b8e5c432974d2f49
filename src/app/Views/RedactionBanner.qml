import QtQuick
import QtQuick.Controls

// Floats over the canvas in redaction mode, with the way out.
Rectangle {
    function t(en, tr) { studio.language; return texts.t(en, tr) }

    implicitHeight: 32
    implicitWidth: bannerRow.implicitWidth + 28
    radius: 16
    color: "#d6000000"
    border.color: "#b3e0485a"
    Row {
        id: bannerRow
        anchors.centerIn: parent
        spacing: 8
        Label { text: t("Redaction Mode — Drag boxes over sensitive text, then click Burn Redactions.", "Sansür Modu — Hassas metnin üzerine kutu çizin, ardından Sansürleri Uygula'ya tıklayın."); color: "white"; font.pixelSize: 11; anchors.verticalCenter: parent.verticalCenter }
        StudioGlassButton { text: t("Exit", "Çık"); onClicked: studio.isRedactionMode = false }
    }
}
