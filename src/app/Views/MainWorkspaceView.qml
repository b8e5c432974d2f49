import QtQuick
import QtQuick.Controls
import TanuKit
import TanuStudio

// The window's content: the studio toolbar, the tab strip (only with tabs),
// then the active tab's workspace or the empty drop zone, with the busy
// capsule and the toast over them. The whole of it takes dropped files.
Item {
    id: view
    readonly property var tab: studio.activeTab
    readonly property bool hasTab: tab !== null && tab !== undefined

    TanuGroundBackground { anchors.fill: parent; palette: StudioStyle.palette }

    Column {
        Column {
            id: top
            StudioToolbar { width: view.width }
            Rectangle { width: view.width; height: 1; color: TanuGlass.borderSubtle }
            TabStrip {
                objectName: "tabStrip"
                width: view.width
                visible: studio.tabList.length > 0
                height: visible ? implicitHeight : 0
            }
            Rectangle { visible: studio.tabList.length > 0; width: view.width; height: 1; color: TanuGlass.borderSubtle }
        }
        // Body of the active tab, or the drop zone.
        Item {
            width: view.width
            height: view.height - top.height

            // The whole window takes dropped files; only absolute URLs of local
            // files are opened.
            DropArea {
                anchors.fill: parent
                onEntered: function(drag) {
                    drag.accepted = fileDrop.accepts(drag.urls)
                    studio.isDropTargeted = drag.accepted
                }
                onExited: studio.isDropTargeted = false
                onDropped: function(drop) {
                    studio.isDropTargeted = false
                    if (fileDrop.drop(drop.urls))
                        drop.acceptProposedAction()
                    else
                        drop.accepted = false
                }
            }

            EmptyDropZone {
                objectName: "emptyDropZone"
                visible: !hasTab
                anchors.centerIn: parent
            }

            // The first frame has no tab: the workspace is built after it,
            // a little between frames, and at once should a tab come first.
            Loader {
                objectName: "workspaceBody"
                visible: hasTab
                anchors.fill: parent
                asynchronous: !hasTab
                sourceComponent: WorkspaceBody {}
            }

            // While a job runs: its label and progress, 58 above the bottom.
            Rectangle {
                objectName: "busyCapsule"
                visible: studio.jobs.isBusy
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 58
                anchors.horizontalCenter: parent.horizontalCenter
                width: busyRow.implicitWidth + 36
                height: busyRow.implicitHeight + 20
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.84)
                border.width: 1
                border.color: TanuGlass.borderSubtle
                MouseArea { anchors.fill: parent }
                Row {
                    id: busyRow
                    anchors.centerIn: parent
                    spacing: 12
                    ProgressBar {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 90
                        from: 0
                        to: 1
                        value: studio.jobs.progressValue
                        indeterminate: studio.jobs.progressValue <= 0
                        palette.dark: StudioStyle.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: studio.jobs.busyLabel
                        font: TanuTextStyle.sized(12, Font.Medium)
                        color: "white"
                    }
                }
            }

            // Notices; clicks pass through.
            TanuToastBanner {
                objectName: "toast"
                visible: studio.jobs.hasToast
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 16
                anchors.horizontalCenter: parent.horizontalCenter
                message: studio.jobs.toastMessage
                isError: studio.jobs.toastIsError
            }
        }
    }
}
