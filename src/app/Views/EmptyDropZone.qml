import QtQuick
import QtQuick.Controls

// The window without a document: a welcome card whose outline lights up
// while files are dragged over the window.
Rectangle {
    function t(en, tr) { studio.language; return texts.t(en, tr) }

    implicitWidth: 460
    implicitHeight: 260
    radius: 20
    color: studio.isDropTargeted ? "#33261d" : "#1d1510"
    border.color: studio.isDropTargeted ? "#e6850f" : "#3a2e26"
    border.width: 1.5
    Column {
        anchors.centerIn: parent
        spacing: 12
        Label { anchors.horizontalCenter: parent.horizontalCenter; text: "📄"; font.pixelSize: 44 }
        Label { anchors.horizontalCenter: parent.horizontalCenter; text: t("Drop PDFs here", "PDF'leri buraya bırakın"); color: "#f4ede6"; font.pixelSize: 20; font.bold: true }
        Label { anchors.horizontalCenter: parent.horizontalCenter; text: t("or open them from your files", "ya da dosyalarınızdan açın"); color: "#a8998c"; font.pixelSize: 13 }
        StudioGlassButton { anchors.horizontalCenter: parent.horizontalCenter; text: t("Open PDF…", "PDF Aç…"); onClicked: studio.openFilePanel() }
    }
}
