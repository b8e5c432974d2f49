import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The pages of the active tab: a header with the page count, then one row
// per page, rendered lazily through the "pages" image provider.
Rectangle {
    id: sidebar
    readonly property var tab: studio.activeTab
    readonly property bool hasTab: tab !== null && tab !== undefined
    function t(en, tr) { studio.language; return texts.t(en, tr) }

    implicitWidth: 196
    color: "#17110d"
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        Label {
            text: t("Pages", "Sayfalar") + " (" + (hasTab ? tab.pageCount : 0) + ")"
            color: "#f4ede6"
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
            model: hasTab && !tab.isLocked ? tab.pageCount : 0
            delegate: Rectangle {
                required property int index
                width: thumbnails.width
                height: 200
                radius: 6
                color: hasTab && tab.activePageIndex === index ? "#3a2c22" : "transparent"
                border.color: hasTab && tab.activePageIndex === index ? "#e6850f" : "transparent"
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
                    color: "#a8998c"
                    font.pixelSize: 10
                }
                MouseArea { anchors.fill: parent; onClicked: studio.goToPage(index) }
            }
        }
    }
}
