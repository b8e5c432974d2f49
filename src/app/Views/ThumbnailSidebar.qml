import QtQuick
import QtQuick.Controls
import TanuKit

// The pages of the active tab: the page count and file size, then one row
// per page, built only as it scrolls into view.
Rectangle {
    id: sidebar
    readonly property var tab: studio.activeTab
    readonly property bool hasTab: tab !== null && tab !== undefined
    readonly property int pageCount: hasTab ? tab.pageCount : 0
    readonly property TanuTexts i18n: TanuTexts { language: studio.language }

    implicitWidth: 196
    color: Qt.rgba(0, 0, 0, 0.2)

    Item {
        id: header
        width: parent.width
        height: headerTitle.implicitHeight + 20
        Text {
            id: headerTitle
            objectName: "pagesHeader"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            text: i18n.t("Pages (", "Sayfalar (") + sidebar.pageCount + ")"
            font: TanuTextStyle.sized(10, Font.DemiBold)
            color: TanuGlass.textSecondary
        }
        Text {
            objectName: "fileSize"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: hasTab ? texts.bytes(tab.byteCount) : ""
            font: TanuTextStyle.font("caption2", true)
            color: TanuGlass.textMuted
        }
    }
    Rectangle { id: divider; y: header.height; width: parent.width; height: 1; color: TanuGlass.borderSubtle }

    ListView {
        id: rows
        objectName: "thumbnails"
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        spacing: 10
        topMargin: 10
        bottomMargin: 10
        model: hasTab && !tab.isLocked ? sidebar.pageCount : 0
        ScrollBar.vertical: ScrollBar {}
        delegate: PageThumbnailRow {
            required property int index
            x: 10
            width: rows.width - 20
            pageIndex: index
            pageCount: sidebar.pageCount
            isSelected: sidebar.tab.activePageIndex === index
            isHovered: studio.pages.hoveredThumbnailPageIndex === index
            redactionCount: {
                var n = 0
                var list = sidebar.tab.redactionList
                for (var i = 0; i < list.length; ++i)
                    if (list[i].page === index) ++n
                return n
            }
        }
    }
}
