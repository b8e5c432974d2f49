import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TanuKit
import TanuPDF.Canvas

// The active tab's workspace: thumbnails | the canvas column (quick-edit
// toolbar, then the canvas or the locked panel, the redaction banner over
// it) | the inspector column.
RowLayout {
    id: body
    readonly property var tab: studio.activeTab
    readonly property bool hasTab: tab !== null && tab !== undefined
    readonly property bool locked: hasTab && tab.isLocked
    spacing: 0

    ThumbnailSidebar {
        visible: studio.isSidebarVisible && !locked
        Layout.preferredWidth: 196
        Layout.fillHeight: true
    }
    Rectangle { visible: studio.isSidebarVisible && !locked; Layout.preferredWidth: 1; Layout.fillHeight: true; color: TanuGlass.borderSubtle }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: 0

        QuickEditToolbar {
            objectName: "quickEditToolbar"
            visible: studio.editing.isEditMode && !locked
            Layout.fillWidth: true
        }
        Rectangle { visible: studio.editing.isEditMode && !locked; Layout.fillWidth: true; Layout.preferredHeight: 1; color: TanuGlass.borderSubtle }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            PdfCanvas {
                id: canvas
                objectName: "canvas"
                anchors.fill: parent
                visible: !locked
                readingTheme: studio.readingTheme === "sepia" ? 1 : (studio.readingTheme === "darkInvert" ? 2 : 0)
                // The keys go to the pages as soon as a document is shown.
                readonly property string shownTabID: studio.activeTabID
                onShownTabIDChanged: if (shownTabID !== "" && visible) forceActiveFocus()
                Component.onCompleted: {
                    canvasBridge.canvas = canvas
                    if (shownTabID !== "" && visible) forceActiveFocus()
                }
            }
            // Where the view is in the pages; dragged, it scrolls them.
            ScrollBar {
                objectName: "canvasScrollBar"
                visible: canvas.visible && size < 1
                orientation: Qt.Vertical
                anchors.top: canvas.top
                anchors.right: canvas.right
                anchors.bottom: canvas.bottom
                anchors.bottomMargin: canvasHorizontalBar.visible ? canvasHorizontalBar.height : 0
                policy: ScrollBar.AlwaysOn
                size: canvas.contentHeight > 0 ? Math.min(1, canvas.height / canvas.contentHeight) : 1
                position: canvas.contentHeight > 0 ? canvas.contentY / canvas.contentHeight : 0
                onPositionChanged: if (pressed) canvas.contentY = position * canvas.contentHeight
            }
            ScrollBar {
                id: canvasHorizontalBar
                objectName: "canvasHorizontalScrollBar"
                visible: canvas.visible && size < 1
                orientation: Qt.Horizontal
                anchors.left: canvas.left
                anchors.right: canvas.right
                anchors.bottom: canvas.bottom
                policy: ScrollBar.AlwaysOn
                size: canvas.contentWidth > 0 ? Math.min(1, canvas.width / canvas.contentWidth) : 1
                position: canvas.contentWidth > 0 ? canvas.contentX / canvas.contentWidth : 0
                onPositionChanged: if (pressed) canvas.contentX = position * canvas.contentWidth
            }
            LockedDocumentPanel {
                objectName: "lockedPanel"
                visible: locked
                anchors.centerIn: parent
            }
            RedactionBanner {
                objectName: "redactionBanner"
                visible: studio.editing.isRedactionMode && !locked
                anchors.top: parent.top
                anchors.topMargin: 10
                anchors.horizontalCenter: parent.horizontalCenter
            }
        }
    }

    // ── Inspector column ──────────────────────────────────────────────────
    // Shown while the model's isInspectorVisible is set, locked or not: a
    // vertical divider, then the column (348 wide), which fills the slot.
    Rectangle { visible: studio.isInspectorVisible; Layout.preferredWidth: 1; Layout.fillHeight: true; color: TanuGlass.borderSubtle }
    Item {
        id: inspectorSlot
        objectName: "inspectorSlot"
        visible: studio.isInspectorVisible
        Layout.preferredWidth: 348
        Layout.fillHeight: true
        ToolsInspectorView { anchors.fill: parent }
    }
}
