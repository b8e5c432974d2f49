import QtQuick
import QtQuick.Controls
import TanuKit

// The title-bar capsule with the machine's virtual-memory state: a dot and a
// symbol in the pressure tint and "VM: <badge>". A click runs `onTap` when
// the host gives one, else brings up the memory application.
Item {
    id: pill

    property var summary: ({})
    property string language: TanuLanguage.current
    property var onTap: null
    readonly property TanuVirtualMemoryPillState pillState: pillModel
    readonly property alias capsule: capsule

    implicitWidth: capsule.width
    implicitHeight: capsule.height

    TanuVirtualMemoryPillState {
        id: pillModel
        summary: pill.summary
        language: pill.language
    }

    Rectangle {
        id: capsule
        width: row.implicitWidth + 18
        height: row.implicitHeight + 8
        radius: height / 2
        color: Qt.alpha(pillModel.tint, 0.2)
        border.width: 1
        border.color: Qt.alpha(pillModel.tint, 0.45)

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 5
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 6; height: 6; radius: 3
                color: pillModel.tint
            }
            TanuIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: pillModel.symbol
                size: 11
                color: pillModel.tint
            }
            Text {
                objectName: "pillTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: pillModel.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: TanuTextStyle.mono(11, Font.DemiBold)
                color: pillModel.tint
            }
        }

        MouseArea {
            id: hit
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                if (pill.onTap)
                    pill.onTap()
                else
                    pillModel.openMemoryApp()
            }
            ToolTip.visible: containsMouse
            ToolTip.delay: 500
            ToolTip.text: pillModel.tooltip
        }
    }
}
