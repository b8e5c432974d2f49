import QtQuick
import QtQuick.Controls
import TanuKit
import TanuPDF.Canvas
import TanuStudio

// One page in the thumbnail sidebar: its picture with the count of redaction
// boxes queued on it, its number, and on the selected or hovered row the
// buttons that move, rotate and delete the page.
Item {
    id: row

    property int pageIndex: 0
    property int pageCount: 0
    property bool isSelected: false
    property bool isHovered: false
    property int redactionCount: 0

    implicitHeight: content.implicitHeight + 16

    component MiniButton: AbstractButton {
        id: mini
        property string symbol
        property color tint: TanuGlass.textPrimary
        implicitWidth: 20
        implicitHeight: 20
        contentItem: TanuIcon { name: mini.symbol; size: 10; color: mini.enabled ? mini.tint : TanuGlass.textMuted }
        background: Rectangle { radius: 5; color: TanuGlass.surface2 }
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: row.isSelected ? TanuGlass.surface3 : TanuGlass.surface1
        border.width: row.isSelected ? 1.5 : 1
        border.color: row.isSelected ? StudioStyle.accent : TanuGlass.borderSubtle
    }

    // The whole row takes the click; the mini buttons lie above it.
    MouseArea {
        anchors.fill: parent
        onClicked: studio.goToPage(row.pageIndex)
    }
    HoverHandler {
        onHoveredChanged: {
            if (hovered)
                studio.pages.hoveredThumbnailPageIndex = row.pageIndex
            else if (studio.pages.hoveredThumbnailPageIndex === row.pageIndex)
                studio.pages.hoveredThumbnailPageIndex = -1
        }
    }

    Column {
        id: content
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 6

        Item {
            width: parent.width
            height: picture.ready ? picture.paintedHeight : 140

            Rectangle {
                // The shadow, 2 down.
                visible: picture.ready
                x: (parent.width - picture.paintedWidth) / 2
                y: 2
                width: picture.paintedWidth
                height: picture.paintedHeight
                radius: 6
                color: Qt.rgba(0, 0, 0, 0.35)
            }
            Rectangle {
                visible: !picture.ready
                anchors.horizontalCenter: parent.horizontalCenter
                width: 105
                height: 140
                radius: 6
                color: TanuGlass.surface2
            }
            // The page as the canvas's pictures have it; the picture shown
            // stays until the page's new one is drawn.
            PagePicture {
                id: picture
                objectName: "pagePicture-" + row.pageIndex
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width
                height: 150
                source: pagePictures
                page: row.pageIndex
            }
            Rectangle {
                objectName: "redactionBadge-" + row.pageIndex
                visible: row.redactionCount > 0
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 4
                anchors.rightMargin: 4 + (parent.width - (picture.ready ? picture.paintedWidth : 105)) / 2
                width: badgeText.implicitWidth + 12
                height: badgeText.implicitHeight + 4
                radius: height / 2
                color: TanuGlass.danger
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: row.redactionCount
                    font: TanuTextStyle.sized(10, Font.Bold)
                    color: "white"
                }
            }
        }

        Item {
            width: parent.width
            height: Math.max(number.implicitHeight, 20)
            Text {
                id: number
                objectName: "pageNumber-" + row.pageIndex
                x: 4
                anchors.verticalCenter: parent.verticalCenter
                text: row.pageIndex + 1
                font.family: TanuTextStyle.font("caption2", true).family
                font.pixelSize: TanuTextStyle.caption2.pixelSize
                font.weight: Font.DemiBold
                color: row.isSelected ? StudioStyle.accent : TanuGlass.textSecondary
            }
            Row {
                objectName: "pageButtons-" + row.pageIndex
                visible: row.isHovered || row.isSelected
                // While a job runs the pages shown are those from before it.
                enabled: !studio.jobs.isBusy
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                MiniButton {
                    objectName: "movePageUp-" + row.pageIndex
                    symbol: "arrow.up"
                    enabled: row.pageIndex > 0
                    onClicked: studio.movePage(row.pageIndex, Math.max(row.pageIndex - 1, 0))
                }
                MiniButton {
                    objectName: "movePageDown-" + row.pageIndex
                    symbol: "arrow.down"
                    enabled: row.pageIndex < row.pageCount - 1
                    onClicked: studio.movePage(row.pageIndex, Math.min(row.pageIndex + 1, row.pageCount - 1))
                }
                MiniButton {
                    objectName: "rotatePage-" + row.pageIndex
                    symbol: "rotate.right"
                    onClicked: studio.rotatePage(row.pageIndex, 90)
                }
                MiniButton {
                    objectName: "deletePage-" + row.pageIndex
                    symbol: "trash"
                    tint: TanuGlass.danger
                    enabled: row.pageCount >= 2
                    onClicked: studio.deletePage(row.pageIndex)
                }
            }
        }
    }
}
