import QtQuick
import QtQuick.Controls
import TanuStudio

// The compression sheet, over the window while the model asks for it; only
// Done closes it.
Popup {
    id: popup

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 0
    closePolicy: Popup.NoAutoClose
    // Opened and closed by the model's flag.
    readonly property bool requested: studio.isCompressionSheetPresented
    onRequestedChanged: Qt.callLater(follow)
    Component.onCompleted: Qt.callLater(follow)
    function follow() { if (requested && !opened) open(); else if (!requested && visible) close() }
    background: Item {}
    contentItem: CompressionSheetView { objectName: "compressionSheet" }
    onClosed: if (studio.isCompressionSheetPresented) Qt.callLater(function() { studio.isCompressionSheetPresented = false })
}
