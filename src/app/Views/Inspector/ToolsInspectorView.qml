import QtQuick
import QtQuick.Controls
import TanuKit
import TanuStudio

// The inspector column at the right edge of a tab's workspace: one button per
// pane above a divider, and below it the pane the model selects, scrolling.
// Each pane is the module's view of that name, over the model's active tab; a
// pane whose view the module lacks shows the plain stand-in of the inspector
// instead.
Rectangle {
    id: column

    implicitWidth: 348
    width: 348
    color: Qt.rgba(0, 0, 0, 0.22)

    Row {
        id: tabBar
        objectName: "inspectorTabBar"
        x: 8
        y: 8
        width: column.width - 16
        spacing: 4

        Repeater {
            model: InspectorPanes.tabs(TanuLanguage.current)

            delegate: Rectangle {
                id: tabButton
                required property var modelData
                readonly property bool selected: studio.selectedInspector === modelData.id
                readonly property color foreground: selected ? InspectorPanes.accent : TanuGlass.textSecondary
                objectName: "inspectorTab_" + modelData.id
                width: (tabBar.width - 5 * tabBar.spacing) / 6
                height: buttonLabel.implicitHeight + 14
                radius: 8
                color: selected ? TanuGlass.surface3 : "transparent"

                Column {
                    id: buttonLabel
                    anchors.centerIn: parent
                    width: parent.width
                    spacing: 3
                    TanuIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: tabButton.modelData.iconName
                        size: 13
                        color: tabButton.foreground
                    }
                    Text {
                        objectName: "inspectorTabTitle_" + tabButton.modelData.id
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: tabButton.modelData.title
                        // The whole title: on two lines, a long word in a smaller size.
                        font: TanuTextStyle.sized(9.5, Font.Medium)
                        color: tabButton.foreground
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 7
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: studio.selectedInspector = tabButton.modelData.id
                }
            }
        }
    }

    Rectangle {
        id: divider
        anchors.top: tabBar.bottom
        anchors.topMargin: 8
        width: column.width
        height: 1
        color: TanuGlass.borderSubtle
    }

    ScrollView {
        id: scroller
        objectName: "inspectorScroll"
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: column.width
        clip: true
        contentWidth: column.width
        contentHeight: paneHost.height + 24
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        Item {
            id: paneHost
            x: 12
            y: 12
            width: column.width - 24
            height: paneLoader.item ? Math.max(paneLoader.item.implicitHeight, 1) : placeholder.implicitHeight

            Loader {
                id: paneLoader
                objectName: "inspectorPane"
                width: paneHost.width
                readonly property string paneType: InspectorPanes.paneType(studio.selectedInspector)
                source: InspectorPanes.paneUrl(studio.selectedInspector)
                onLoaded: {
                    var pane = item
                    if ("accent" in pane)
                        pane.accent = InspectorPanes.accent
                    pane.width = Qt.binding(function() { return paneHost.width })
                    pane.height = Qt.binding(function() { return pane.implicitHeight })
                }
            }

            InspectorPlaceholder {
                id: placeholder
                objectName: "inspectorPlaceholder"
                visible: paneLoader.status !== Loader.Ready
                width: paneHost.width
                implicitHeight: 160
                height: implicitHeight
            }
        }
    }
}
