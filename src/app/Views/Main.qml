import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TanuPDF.Canvas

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
    readonly property color accent: "#e6850f"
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

    component GlassButton: Button {
        property bool active: false
        padding: 6
        font.pixelSize: 12
        contentItem: Label {
            text: parent.text
            color: parent.enabled ? (parent.active ? "#140e0a" : textPrimary) : textMuted
            font: parent.font
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 7
            color: parent.active ? accent : (parent.hovered ? "#3a2c22" : "#2a201a")
            border.color: borderSubtle
            opacity: parent.enabled ? 1 : 0.5
        }
    }

    header: Column {
        // Toolbar.
        Rectangle {
            width: win.width
            height: 46
            color: "#0f0b08"
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                spacing: 10
                Column {
                    Label { text: "TanuPDF"; color: textPrimary; font.pixelSize: 14; font.bold: true }
                    Label { text: "by Tanuforge"; color: accent; font.pixelSize: 10 }
                }
                Rectangle { width: 1; height: 22; color: borderSubtle }
                GlassButton { text: t("Open", "Aç"); onClicked: studio.openFilePanel() }
                GlassButton { text: t("Save", "Kaydet"); enabled: hasTab; onClicked: studio.saveActiveDocument() }
                GlassButton {
                    objectName: "editButton"
                    text: t("Edit", "Düzenle") + (hasTab && tab.pendingEditCount > 0 ? "  " + tab.pendingEditCount : "")
                    active: studio.isEditMode
                    enabled: hasTab && !locked
                    onClicked: studio.toggleEditMode()
                }
                GlassButton { text: t("Redact", "Sansür"); active: studio.isRedactionMode; enabled: hasTab && !locked; onClicked: studio.isRedactionMode = !studio.isRedactionMode }
                GlassButton { text: t("Compress", "Sıkıştır"); enabled: hasTab; onClicked: studio.isCompressionSheetPresented = true }
                Item { Layout.fillWidth: true }
                Rectangle {
                    visible: hasTab
                    radius: 8
                    color: "#221a14"
                    border.color: borderSubtle
                    implicitWidth: searchRow.implicitWidth + 14
                    implicitHeight: 28
                    Row {
                        id: searchRow
                        anchors.centerIn: parent
                        spacing: 4
                        TextField {
                            id: searchField
                            objectName: "searchField"
                            width: 165
                            height: 22
                            padding: 2
                            font.pixelSize: 12
                            color: textPrimary
                            placeholderText: t("Find in PDF (Ctrl+F)", "PDF'de Ara (Ctrl+F)")
                            placeholderTextColor: textMuted
                            text: studio.searchQuery
                            onTextEdited: studio.searchQuery = text
                            onAccepted: studio.performSearch()
                            background: Rectangle { color: "transparent" }
                            Connections {
                                target: studio
                                property int lastToken: studio.searchFocusToken
                                function onChanged() {
                                    if (studio.searchFocusToken !== lastToken) {
                                        lastToken = studio.searchFocusToken
                                        searchField.forceActiveFocus()
                                        searchField.selectAll()
                                    }
                                }
                            }
                        }
                        Label {
                            objectName: "matchCounter"
                            visible: studio.searchMatchCount > 0
                            text: (studio.activeMatchIndex + 1) + "/" + studio.searchMatchCount
                            color: accent
                            font.pixelSize: 10
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        ToolButton { visible: studio.searchMatchCount > 0; text: "▲"; font.pixelSize: 9; onClicked: studio.previousSearchMatch() }
                        ToolButton { visible: studio.searchMatchCount > 0; text: "▼"; font.pixelSize: 9; onClicked: studio.nextSearchMatch() }
                        ToolButton { visible: studio.searchQuery.length > 0; text: "✕"; font.pixelSize: 9; onClicked: studio.clearSearch() }
                    }
                }
                Row {
                    visible: hasTab
                    spacing: 3
                    GlassButton { text: "−"; onClicked: studio.zoomOut() }
                    GlassButton { objectName: "zoomPercent"; text: texts.percent(hasTab ? tab.zoomFactor : 1); width: 52; onClicked: studio.resetZoom() }
                    GlassButton { text: "+"; onClicked: studio.zoomIn() }
                }
                Row {
                    visible: hasTab
                    spacing: 2
                    Repeater {
                        model: [["standard", "☀", t("Light", "Açık")], ["sepia", "❦", t("Sepia", "Sepya")], ["darkInvert", "☾", t("Dark", "Koyu")]]
                        GlassButton {
                            text: modelData[1]
                            active: studio.readingTheme === modelData[0]
                            ToolTip.visible: hovered
                            ToolTip.text: modelData[2]
                            onClicked: studio.readingTheme = modelData[0]
                        }
                    }
                }
                GlassButton { text: "◧"; active: studio.isSidebarVisible; onClicked: studio.isSidebarVisible = !studio.isSidebarVisible }
                GlassButton { text: "◨"; active: studio.isInspectorVisible; onClicked: studio.isInspectorVisible = !studio.isInspectorVisible }
                GlassButton { text: studio.language === "tr" ? "TR" : "EN"; onClicked: studio.setLanguage(studio.language === "tr" ? "en" : "tr") }
            }
        }
        // Tab strip.
        Rectangle {
            width: win.width
            height: studio.tabList.length > 0 ? 34 : 0
            visible: height > 0
            color: "#120d0a"
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 10
                spacing: 6
                Repeater {
                    model: studio.tabList
                    Rectangle {
                        required property var modelData
                        readonly property bool current: modelData.id === studio.activeTabID
                        height: 26
                        width: tabRow.implicitWidth + 20
                        radius: 8
                        color: current ? "#33261d" : "#1d1510"
                        border.color: current ? accent : borderSubtle
                        MouseArea { anchors.fill: parent; onClicked: studio.selectTabByID(modelData.id) }
                        Row {
                            id: tabRow
                            anchors.centerIn: parent
                            spacing: 6
                            Label { visible: modelData.isLocked; text: "🔒"; font.pixelSize: 10; color: accent }
                            Label { text: modelData.title; color: textPrimary; font.pixelSize: 12; elide: Text.ElideMiddle; width: Math.min(implicitWidth, 220) }
                            Rectangle { visible: modelData.hasUnsavedChanges; width: 7; height: 7; radius: 3.5; color: accent; anchors.verticalCenter: parent.verticalCenter }
                            Label { text: modelData.pageCount + "p"; color: textMuted; font.pixelSize: 10 }
                            Label {
                                text: "✕"; color: textMuted; font.pixelSize: 10
                                MouseArea { anchors.fill: parent; anchors.margins: -4; onClicked: studio.closeTabByID(modelData.id) }
                            }
                        }
                    }
                }
            }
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

        Rectangle {
            id: dropZone
            visible: !hasTab
            anchors.centerIn: parent
            width: 460
            height: 260
            radius: 20
            color: studio.isDropTargeted ? "#33261d" : "#1d1510"
            border.color: studio.isDropTargeted ? accent : borderSubtle
            border.width: 1.5
            Column {
                anchors.centerIn: parent
                spacing: 12
                Label { anchors.horizontalCenter: parent.horizontalCenter; text: "📄"; font.pixelSize: 44 }
                Label { anchors.horizontalCenter: parent.horizontalCenter; text: t("Drop PDFs here", "PDF'leri buraya bırakın"); color: textPrimary; font.pixelSize: 20; font.bold: true }
                Label { anchors.horizontalCenter: parent.horizontalCenter; text: t("or open them from your files", "ya da dosyalarınızdan açın"); color: textMuted; font.pixelSize: 13 }
                GlassButton { anchors.horizontalCenter: parent.horizontalCenter; text: t("Open PDF…", "PDF Aç…"); onClicked: studio.openFilePanel() }
            }
        }

        RowLayout {
            visible: hasTab
            anchors.fill: parent
            spacing: 0

            // Thumbnails.
            Rectangle {
                visible: studio.isSidebarVisible && !locked
                Layout.preferredWidth: 196
                Layout.fillHeight: true
                color: "#17110d"
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 8
                    Label {
                        text: t("Pages", "Sayfalar") + " (" + (hasTab ? tab.pageCount : 0) + ")"
                        color: textPrimary
                        font.pixelSize: 13
                        font.bold: true
                    }
                    ListView {
                        id: thumbnails
                        objectName: "thumbnails"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        spacing: 8
                        model: hasTab && !locked ? tab.pageCount : 0
                        delegate: Rectangle {
                            required property int index
                            width: thumbnails.width
                            height: 200
                            radius: 6
                            color: hasTab && tab.activePageIndex === index ? "#3a2c22" : "transparent"
                            border.color: hasTab && tab.activePageIndex === index ? accent : "transparent"
                            Image {
                                anchors.top: parent.top
                                anchors.topMargin: 6
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 140
                                height: 170
                                fillMode: Image.PreserveAspectFit
                                asynchronous: true
                                sourceSize.width: 140
                                source: hasTab ? "image://pages/" + tab.id + "/" + tab.revision + "/" + index : ""
                            }
                            Label {
                                anchors.bottom: parent.bottom
                                anchors.bottomMargin: 4
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: index + 1
                                color: textMuted
                                font.pixelSize: 10
                            }
                            MouseArea { anchors.fill: parent; onClicked: studio.goToPage(index) }
                        }
                    }
                }
            }
            Rectangle { visible: studio.isSidebarVisible && !locked; Layout.preferredWidth: 1; Layout.fillHeight: true; color: borderSubtle }

            // Canvas column.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0

                // Quick-edit toolbar.
                Rectangle {
                    visible: studio.isEditMode && !locked
                    Layout.fillWidth: true
                    Layout.preferredHeight: 40
                    color: "#1b140f"
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 10
                        spacing: 4
                        Repeater {
                            model: [["select", t("Select", "Seç")], ["text", t("Text", "Metin")], ["whiteout", t("Whiteout", "Beyazlat")],
                                    ["highlight", t("Highlight", "Vurgula")], ["ink", t("Draw", "Kalem")], ["rectangle", t("Box", "Kutu")],
                                    ["ellipse", t("Circle", "Elips")], ["arrow", t("Arrow", "Ok")], ["note", t("Note", "Not")],
                                    ["stamp", t("Stamp", "Damga")]]
                            GlassButton { text: modelData[1]; active: studio.activeEditTool === modelData[0]; onClicked: studio.selectEditToolByName(modelData[0]) }
                        }
                        Rectangle { width: 1; height: 22; color: borderSubtle }
                        GlassButton { text: "↶"; enabled: hasTab && tab.canUndoEdit; onClicked: studio.undoEdit() }
                        GlassButton { text: "↷"; enabled: hasTab && tab.canRedoEdit; onClicked: studio.redoEdit() }
                        GlassButton {
                            objectName: "applyEdits"
                            text: t("Apply", "Uygula") + " (" + (hasTab ? tab.pendingEditCount : 0) + ")"
                            active: true
                            enabled: hasTab && tab.pendingEditCount > 0 && !studio.isBusy
                            onClicked: studio.commitPendingEdits()
                        }
                    }
                }

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    PdfCanvas {
                        id: canvas
                        objectName: "canvas"
                        anchors.fill: parent
                        visible: !locked
                        readingTheme: studio.readingTheme === "sepia" ? 1 : (studio.readingTheme === "darkInvert" ? 2 : 0)
                        Component.onCompleted: canvasBridge.canvas = canvas
                    }
                    // Locked panel.
                    Rectangle {
                        visible: locked
                        anchors.centerIn: parent
                        width: 380
                        height: lockedColumn.implicitHeight + 56
                        radius: 16
                        color: "#1d1510"
                        border.color: borderSubtle
                        Column {
                            id: lockedColumn
                            anchors.centerIn: parent
                            spacing: 14
                            Label { anchors.horizontalCenter: parent.horizontalCenter; text: "🔒"; font.pixelSize: 34; color: accent }
                            Label { anchors.horizontalCenter: parent.horizontalCenter; text: t("This PDF is password-protected", "Bu PDF parola korumalı"); color: textPrimary; font.pixelSize: 16; font.bold: true }
                            TextField {
                                id: password
                                objectName: "passwordField"
                                width: 260
                                echoMode: TextInput.Password
                                placeholderText: t("Password", "Parola")
                                text: studio.unlockPasswordInput
                                onTextEdited: studio.unlockPasswordInput = text
                                onAccepted: unlock.clicked()
                            }
                            GlassButton {
                                id: unlock
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: t("Unlock", "Kilidi Aç")
                                active: true
                                onClicked: { var p = studio.unlockPasswordInput; studio.unlockPasswordInput = ""; studio.unlockActiveDocumentText(p) }
                            }
                        }
                    }
                    // Redaction banner.
                    Rectangle {
                        visible: studio.isRedactionMode && !locked
                        anchors.top: parent.top
                        anchors.topMargin: 10
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: 32
                        width: bannerRow.implicitWidth + 28
                        radius: 16
                        color: "#d6000000"
                        border.color: "#b3e0485a"
                        Row {
                            id: bannerRow
                            anchors.centerIn: parent
                            spacing: 8
                            Label { text: t("Redaction Mode — Drag boxes over sensitive text, then click Burn Redactions.", "Sansür Modu — Hassas metnin üzerine kutu çizin, ardından Sansürleri Uygula'ya tıklayın."); color: "white"; font.pixelSize: 11; anchors.verticalCenter: parent.verticalCenter }
                            GlassButton { text: t("Exit", "Çık"); onClicked: studio.isRedactionMode = false }
                        }
                    }
                }
            }

            // Inspector column (its panels come with their own work).
            Rectangle { visible: studio.isInspectorVisible; Layout.preferredWidth: 1; Layout.fillHeight: true; color: borderSubtle }
            Rectangle {
                visible: studio.isInspectorVisible
                Layout.preferredWidth: 348
                Layout.fillHeight: true
                color: "#17110d"
                Column {
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 10
                    Label { text: t("Inspector", "Denetçi"); color: textPrimary; font.pixelSize: 13; font.bold: true }
                    Label { visible: studio.isEditMode; text: t("Text of new text items", "Yeni metin öğelerinin metni"); color: textMuted; font.pixelSize: 11 }
                    TextField {
                        objectName: "editText"
                        visible: studio.isEditMode
                        width: 300
                        text: studio.editTextInput
                        onTextEdited: studio.editTextInput = text
                    }
                    GlassButton { visible: hasTab && tab.pendingRedactionCount > 0; text: t("Burn Redactions", "Sansürleri Uygula") + " (" + (hasTab ? tab.pendingRedactionCount : 0) + ")"; active: true; enabled: !studio.isBusy; onClicked: studio.applyTrueRedactions() }
                    Label { visible: studio.isBusy; text: studio.busyLabel; color: textMuted; font.pixelSize: 11 }
                }
            }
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
