import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The row at the top of the window: brand, document commands and, while a
// document is open, the search, zoom and reading-theme clusters; the panel
// toggles and the language at the right end.
Rectangle {
    id: bar
    readonly property var tab: studio.activeTab
    readonly property bool hasTab: tab !== null && tab !== undefined
    readonly property bool locked: hasTab && tab.isLocked
    function t(en, tr) { studio.language; return texts.t(en, tr) }

    implicitHeight: 46
    color: "#0f0b08"
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 10
        Column {
            Label { text: "TanuPDF"; color: "#f4ede6"; font.pixelSize: 14; font.bold: true }
            Label { text: "by Tanuforge"; color: "#e6850f"; font.pixelSize: 10 }
        }
        Rectangle { width: 1; height: 22; color: "#3a2e26" }
        StudioGlassButton { text: t("Open", "Aç"); onClicked: studio.openFilePanel() }
        StudioGlassButton { text: t("Save", "Kaydet"); enabled: hasTab; onClicked: studio.saveActiveDocument() }
        StudioGlassButton {
            objectName: "editButton"
            text: t("Edit", "Düzenle") + (hasTab && tab.pendingEditCount > 0 ? "  " + tab.pendingEditCount : "")
            active: studio.isEditMode
            enabled: hasTab && !locked
            onClicked: studio.toggleEditMode()
        }
        StudioGlassButton { text: t("Redact", "Sansür"); active: studio.isRedactionMode; enabled: hasTab && !locked; onClicked: studio.isRedactionMode = !studio.isRedactionMode }
        StudioGlassButton { text: t("Compress", "Sıkıştır"); enabled: hasTab; onClicked: studio.isCompressionSheetPresented = true }
        Item { Layout.fillWidth: true }
        Rectangle {
            visible: hasTab
            radius: 8
            color: "#221a14"
            border.color: "#3a2e26"
            implicitWidth: searchRow.implicitWidth + 14
            implicitHeight: 28
            Row {
                id: searchRow
                anchors.centerIn: parent
                spacing: 4
                StudioSearchField {}
                Label {
                    objectName: "matchCounter"
                    visible: studio.searchMatchCount > 0
                    text: (studio.activeMatchIndex + 1) + "/" + studio.searchMatchCount
                    color: "#e6850f"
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
            StudioGlassButton { text: "−"; onClicked: studio.zoomOut() }
            StudioGlassButton { objectName: "zoomPercent"; text: texts.percent(hasTab ? tab.zoomFactor : 1); width: 52; onClicked: studio.resetZoom() }
            StudioGlassButton { text: "+"; onClicked: studio.zoomIn() }
        }
        Row {
            visible: hasTab
            spacing: 2
            Repeater {
                model: [["standard", "☀", t("Light", "Açık")], ["sepia", "❦", t("Sepia", "Sepya")], ["darkInvert", "☾", t("Dark", "Koyu")]]
                StudioGlassButton {
                    text: modelData[1]
                    active: studio.readingTheme === modelData[0]
                    ToolTip.visible: hovered
                    ToolTip.text: modelData[2]
                    onClicked: studio.readingTheme = modelData[0]
                }
            }
        }
        StudioGlassButton { text: "◧"; active: studio.isSidebarVisible; onClicked: studio.isSidebarVisible = !studio.isSidebarVisible }
        StudioGlassButton { text: "◨"; active: studio.isInspectorVisible; onClicked: studio.isInspectorVisible = !studio.isInspectorVisible }
        StudioGlassButton { text: studio.language === "tr" ? "TR" : "EN"; onClicked: studio.setLanguage(studio.language === "tr" ? "en" : "tr") }
    }
}
