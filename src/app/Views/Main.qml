import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TanuKit
import TanuStudio

// The studio's window: menus, toolbar, tab strip and the body of the active
// tab (thumbnails, canvas, inspector column), or the drop zone without one.
ApplicationWindow {
    id: win
    // 1360 × 860 where the screen's free area has the room, else that area;
    // never below 1020 × 680 unless the screen itself is smaller.
    width: Math.min(1360, Screen.desktopAvailableWidth)
    height: Math.min(860, Screen.desktopAvailableHeight)
    minimumWidth: Math.min(1020, Screen.desktopAvailableWidth)
    minimumHeight: Math.min(680, Screen.desktopAvailableHeight)
    visible: true
    title: "TanuPDF — by Tanuforge"


    readonly property var tab: studio.activeTab
    readonly property bool hasTab: tab !== null && tab !== undefined
    readonly property bool locked: hasTab && tab.isLocked
    property bool quitConfirmed: false
    readonly property TanuTexts i18n: TanuTexts { language: studio.language }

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
        title: i18n.t("Quit TanuPDF?", "TanuPDF kapatılsın mı?")
        Label { text: i18n.t("Some documents have unsaved changes. They will be lost.", "Bazı belgelerde kaydedilmemiş değişiklikler var. Kaybolacaklar.") }
        standardButtons: Dialog.Cancel | Dialog.Discard
        onDiscarded: { win.quitConfirmed = true; quitDialog.close(); win.close() }
    }

    // Made the first time the model asks for it, then kept.
    Loader {
        active: studio.isCompressionSheetPresented
        onActiveChanged: if (active) active = true
        sourceComponent: Component { CompressionSheet { objectName: "compressionSheetPopup" } }
    }

    menuBar: MenuBar {
        // The dark scheme for the stock menus (the file dialogs keep their own).
        palette.window: "#1b130e"
        palette.windowText: TanuGlass.textPrimary
        palette.base: "#241a13"
        palette.text: TanuGlass.textPrimary
        palette.button: "#1b130e"
        palette.buttonText: TanuGlass.textPrimary
        palette.light: "#3a2c22"
        palette.midlight: "#2e231b"
        palette.mid: "#4a3a2e"
        palette.dark: "#4a3a2e"
        palette.highlight: StudioStyle.accent
        palette.highlightedText: "black"
        StudioMenu {
            title: i18n.t("File", "Dosya")
            Action { text: i18n.t("Open PDF…", "PDF Aç…"); shortcut: "Ctrl+O"; onTriggered: studio.openFilePanel() }
            Action { text: i18n.t("Merge PDFs…", "PDF Birleştir…"); shortcut: "Ctrl+Shift+M"; onTriggered: studio.mergeAdditionalPDFs() }
            Action { text: i18n.t("Create PDF from Images…", "Görsellerden PDF Oluştur…"); onTriggered: studio.createPDFFromImages() }
            MenuSeparator {}
            Action { text: i18n.t("Close Tab", "Sekmeyi Kapat"); shortcut: "Ctrl+W"; enabled: hasTab; onTriggered: studio.closeActiveTab() }
            Action { text: i18n.t("Save", "Kaydet"); shortcut: "Ctrl+S"; enabled: hasTab; onTriggered: studio.saveActiveDocument() }
            Action { text: i18n.t("Save As…", "Farklı Kaydet…"); shortcut: "Ctrl+Shift+S"; enabled: hasTab; onTriggered: studio.saveActiveDocumentAs() }
            MenuSeparator {}
            Action { text: i18n.t("Quit", "Çık"); shortcut: "Ctrl+Q"; onTriggered: win.close() }
        }
        StudioMenu {
            title: i18n.t("Edit", "Düzen")
            Action {
                text: i18n.t("Copy", "Kopyala")
                shortcut: "Ctrl+C"
                enabled: hasTab && !locked && canvasBridge.canvas !== null && canvasBridge.canvas.hasSelection
                onTriggered: canvasBridge.copySelection()
            }
        }
        StudioMenu {
            title: i18n.t("PDF Tools", "PDF Araçları")
            Action { text: i18n.t("Toggle Edit Mode", "Düzenleme Modunu Aç/Kapat"); shortcut: "Ctrl+E"; enabled: hasTab && !locked; onTriggered: studio.toggleEditMode() }
            Action { text: i18n.t("Apply Vector Edits", "Vektör Düzenlemeleri PDF'e İşle"); shortcut: "Ctrl+Shift+E"; enabled: hasTab && tab.pendingEditCount > 0 && !studio.jobs.isBusy; onTriggered: studio.commitPendingEdits() }
            Action { text: i18n.t("Undo PDF Edit", "PDF Düzenlemesini Geri Al"); shortcut: "Ctrl+Z"; enabled: hasTab && tab.canUndoEdit; onTriggered: studio.undoEdit() }
            Action { text: i18n.t("Redo PDF Edit", "PDF Düzenlemesini İleri Al"); shortcut: "Ctrl+Shift+Z"; enabled: hasTab && tab.canRedoEdit; onTriggered: studio.redoEdit() }
            MenuSeparator {}
            Action { text: i18n.t("Insert Blank Page", "Boş Sayfa Ekle"); enabled: hasTab && !locked; onTriggered: studio.insertBlankPage(true) }
            Action { text: i18n.t("Duplicate Active Page", "Aktif Sayfayı Çoğalt"); enabled: hasTab && !locked; onTriggered: studio.duplicateActivePage() }
            MenuSeparator {}
            Action { text: i18n.t("Find in PDF", "PDF'de Ara"); shortcut: "Ctrl+F"; enabled: hasTab; onTriggered: studio.focusSearchBar() }
            Action { text: i18n.t("Compress PDF…", "PDF Sıkıştır…"); shortcut: "Ctrl+Shift+C"; enabled: hasTab; onTriggered: studio.isCompressionSheetPresented = true }
            Action { text: i18n.t("Make Searchable (OCR)", "Aranabilir Yap (OCR)"); shortcut: "Ctrl+Shift+R"; enabled: hasTab && !studio.jobs.isBusy; onTriggered: studio.runSearchableOCR() }
            MenuSeparator {}
            Action { text: i18n.t("Zoom In", "Yakınlaştır"); shortcut: "Ctrl++"; enabled: hasTab; onTriggered: studio.zoomIn() }
            Action { text: i18n.t("Zoom Out", "Uzaklaştır"); shortcut: "Ctrl+-"; enabled: hasTab; onTriggered: studio.zoomOut() }
            Action { text: i18n.t("Actual Size", "Gerçek Boyut"); shortcut: "Ctrl+0"; enabled: hasTab; onTriggered: studio.resetZoom() }
        }
    }

    // The dialogs are made the first time one is asked for, then kept: a
    // studio that opens none holds none of them.
    Loader {
        id: dialogHost
        objectName: "dialogHost"
        active: false
        sourceComponent: StudioDialogHost {}
    }
    Connections {
        target: dialogs
        function onRequested(id, request) {
            dialogHost.active = true
            dialogHost.item.show(id, request)
        }
    }

    MainWorkspaceView { anchors.fill: parent }
}
