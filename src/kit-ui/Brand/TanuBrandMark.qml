import QtQuick
import TanuKit

// Who the program is: the suite's mark ("tanuvoxSuite"), a product's emblem
// ("app" with `app`, or "currentApp"), or from 18 points up the lockup of
// suite mark, hairline and emblem. `showSuiteMark` true or false forces the
// lockup on or off; left undefined, the size decides.
Item {
    id: mark

    property real size: 24
    property string style: "currentApp"
    property string app
    property var showSuiteMark: undefined

    readonly property string shownApp: TanuBrandMarkRules.shownApp(style, app)
    readonly property bool rendersSuiteLockup: TanuBrandMarkRules.rendersSuiteLockup(style, app, showSuiteMark, size)

    implicitWidth: shownApp.length === 0 ? size : (rendersSuiteLockup ? lockup.implicitWidth : size)
    implicitHeight: shownApp.length === 0 ? size : (rendersSuiteLockup ? lockup.implicitHeight : size)

    TanuSuiteMark {
        anchors.centerIn: parent
        visible: mark.shownApp.length === 0
        width: mark.size
        height: mark.size
    }

    TanuAppEmblem {
        anchors.centerIn: parent
        visible: mark.shownApp.length > 0 && !mark.rendersSuiteLockup
        app: visible ? mark.shownApp : ""
        size: mark.size
    }

    Row {
        id: lockup
        anchors.centerIn: parent
        visible: mark.shownApp.length > 0 && mark.rendersSuiteLockup
        spacing: TanuBrandMarkRules.lockupSpacing(mark.size)

        TanuSuiteMark {
            anchors.verticalCenter: parent.verticalCenter
            width: TanuBrandMarkRules.suiteMarkSize(mark.size)
            height: width
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: TanuBrandMarkRules.hairlineHeight(mark.size)
            color: Qt.rgba(1, 1, 1, 0.24)
        }
        TanuAppEmblem {
            anchors.verticalCenter: parent.verticalCenter
            app: lockup.visible ? mark.shownApp : ""
            size: mark.size
        }
    }
}
