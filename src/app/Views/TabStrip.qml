import QtQuick
import QtQuick.Controls

// One chip per open document, in the model's order; a click makes the tab
// active, its cross closes it (asking first when it has unsaved changes).
Rectangle {
    implicitHeight: 34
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
                border.color: current ? "#e6850f" : "#3a2e26"
                MouseArea { anchors.fill: parent; onClicked: studio.selectTabByID(modelData.id) }
                Row {
                    id: tabRow
                    anchors.centerIn: parent
                    spacing: 6
                    Label { visible: modelData.isLocked; text: "🔒"; font.pixelSize: 10; color: "#e6850f" }
                    Label { text: modelData.title; color: "#f4ede6"; font.pixelSize: 12; elide: Text.ElideMiddle; width: Math.min(implicitWidth, 220) }
                    Rectangle { visible: modelData.hasUnsavedChanges; width: 7; height: 7; radius: 3.5; color: "#e6850f"; anchors.verticalCenter: parent.verticalCenter }
                    Label { text: modelData.pageCount + "p"; color: "#a8998c"; font.pixelSize: 10 }
                    Label {
                        text: "✕"; color: "#a8998c"; font.pixelSize: 10
                        MouseArea { anchors.fill: parent; anchors.margins: -4; onClicked: studio.closeTabByID(modelData.id) }
                    }
                }
            }
        }
    }
}
