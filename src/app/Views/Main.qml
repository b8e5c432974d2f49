import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The studio's window: menus, toolbar, tab strip and the body of the active
// tab (thumbnails, canvas, inspector column), or the drop zone without one.
ApplicationWindow {
    id: win
    width: 1360
    height: 860
    minimumWidth: 1020
    minimumHeight: 680
    visible: true
    title: "TanuPDF — by Tanuforge"
    color: "#140e0a"

    readonly property var tab: studio.activeTab
    readonly property bool hasTab: tab !== null && tab !== undefined
    readonly property bool locked: hasTab && tab.isLocked
    readonly property color textPrimary: "#f4ede6"
    readonly property color textMuted: "#a8998c"
    readonly property color borderSubtle: "#3a2e26"
    property bool quitConfirmed: false
    function t(en, tr) { studio.language; return texts.t(en, tr) }

    onClosing: function(close) {
        var unsaved = false
        for (var i = 0; i < studio.tabList.length; ++i)
            if (studio.tabList[i].hasUnsavedChanges) unsaved = true
        if (unsaved && !quitConfirmed) {
            close.accepted = false
            quitDialog.open()
        }
    }

    Dialog {
        id: quitDialog
        anchors.centerIn: parent
        modal: true
        title: t("Quit TanuPDF?", "TanuPDF kapatılsın mı?")
        Label { text: t("Some documents have unsaved changes. They will be lost.", "Bazı belgelerde kaydedilmemiş değişiklikler var. Kaybolacaklar.") }
        standardButtons: Dialog.Cancel | Dialog.Discard
        onDiscarded: { win.quitConfirmed = true; quitDialog.close(); win.close() }
    }

    menuBar: MenuBar {
        Menu {
            title: t("File", "Dosya")
            Action { text: t("Open PDF…", "PDF Aç…"); shortcut: "Ctrl+O"; onTriggered: studio.openFilePanel() }
            Action { text: t("Merge PDFs…", "PDF Birleştir…"); shortcut: "Ctrl+Shift+M"; onTriggered: studio.mergeAdditionalPDFs() }
            Action { text: t("Create PDF from Images…", "Görsellerden PDF Oluştur…"); onTriggered: studio.createPDFFromImages() }
            MenuSeparator {}
            Action { text: t("Close Tab", "Sekmeyi Kapat"); shortcut: "Ctrl+W"; enabled: hasTab; onTriggered: studio.closeActiveTab() }
            Action { text: t("Save", "Kaydet"); shortcut: "Ctrl+S"; enabled: hasTab; onTriggered: studio.saveActiveDocument() }
            Action { text: t("Save As…", "Farklı Kaydet…"); shortcut: "Ctrl+Shift+S"; enabled: hasTab; onTriggered: studio.saveActiveDocumentAs() }
            MenuSeparator {}
            Action { text: t("Quit", "Çık"); shortcut: "Ctrl+Q"; onTriggered: win.close() }
        }
        Menu {
            title: t("Edit", "Düzen")
            Action { text: t("Copy", "Kopyala"); shortcut: StandardKey.Copy; enabled: hasTab && !locked; onTriggered: canvasBridge.copySelection() }
        }
        Menu {
            title: t("PDF Tools", "PDF Araçları")
            Action { text: t("Toggle Edit Mode", "Düzenleme Modunu Aç/Kapat"); shortcut: "Ctrl+E"; enabled: hasTab && !locked; onTriggered: studio.toggleEditMode() }
            Action { text: t("Apply Vector Edits", "Vektör Düzenlemeleri PDF'e İşle"); shortcut: "Ctrl+Shift+E"; enabled: hasTab && tab.pendingEditCount > 0 && !studio.isBusy; onTriggered: studio.commitPendingEdits() }
            Action { text: t("Undo PDF Edit", "PDF Düzenlemesini Geri Al"); shortcut: "Ctrl+Z"; enabled: hasTab && tab.canUndoEdit; onTriggered: studio.undoEdit() }
            Action { text: t("Redo PDF Edit", "PDF Düzenlemesini İleri Al"); shortcut: "Ctrl+Shift+Z"; enabled: hasTab && tab.canRedoEdit; onTriggered: studio.redoEdit() }
            MenuSeparator {}
            Action { text: t("Insert Blank Page", "Boş Sayfa Ekle"); enabled: hasTab && !locked; onTriggered: studio.insertBlankPage(true) }
            Action { text: t("Duplicate Active Page", "Aktif Sayfayı Çoğalt"); enabled: hasTab && !locked; onTriggered: studio.duplicateActivePage() }
            MenuSeparator {}
            Action { text: t("Find in PDF", "PDF'de Ara"); shortcut: "Ctrl+F"; enabled: hasTab; onTriggered: studio.focusSearchBar() }
            Action { text: t("Compress PDF…", "PDF Sıkıştır…"); shortcut: "Ctrl+Shift+C"; enabled: hasTab; onTriggered: studio.isCompressionSheetPresented = true }
            Action { text: t("Make Searchable (OCR)", "Aranabilir Yap (OCR)"); shortcut: "Ctrl+Shift+R"; enabled: hasTab && !studio.isBusy; onTriggered: studio.runSearchableOCR() }
            MenuSeparator {}
            Action { text: t("Zoom In", "Yakınlaştır"); shortcut: "Ctrl++"; enabled: hasTab; onTriggered: studio.zoomIn() }
            Action { text: t("Zoom Out", "Uzaklaştır"); shortcut: "Ctrl+-"; enabled: hasTab; onTriggered: studio.zoomOut() }
            Action { text: t("Actual Size", "Gerçek Boyut"); shortcut: "Ctrl+0"; enabled: hasTab; onTriggered: studio.resetZoom() }
        }
    }

    header: Column {
        StudioToolbar { width: win.width }
        TabStrip {
            width: win.width
            visible: studio.tabList.length > 0
            height: visible ? implicitHeight : 0
        }
    }

    // Body of the active tab, or the drop zone.
    Item {
        anchors.fill: parent

        DropArea {
            id: drop
            anchors.fill: parent
            keys: ["text/uri-list"]
            onEntered: studio.isDropTargeted = true
            onExited: studio.isDropTargeted = false
            onDropped: function(event) {
                studio.isDropTargeted = false
                // Only absolute file URLs of local files are opened.
                for (var i = 0; i < event.urls.length; ++i) {
                    var url = event.urls[i].toString()
                    if (url.startsWith("file:///")) studio.openPath(decodeURIComponent(url.substring(7)))
                }
                event.acceptProposedAction()
            }
        }

        EmptyDropZone {
            visible: !hasTab
            anchors.centerIn: parent
        }

        WorkspaceBody {
            visible: hasTab
            anchors.fill: parent
        }

        // Toast.
        Rectangle {
            visible: studio.hasToast
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18
            anchors.horizontalCenter: parent.horizontalCenter
            radius: 10
            height: 34
            width: toastLabel.implicitWidth + 28
            color: studio.toastIsError ? "#5a1a20" : "#2a201a"
            border.color: studio.toastIsError ? "#e0485a" : borderSubtle
            Label { id: toastLabel; anchors.centerIn: parent; text: studio.toastMessage; color: textPrimary; font.pixelSize: 12 }
        }
    }
}
