import QtQuick
import TanuKit

Rectangle {
    width: 260
    height: 60
    color: "#15122a"

    Row {
        anchors.centerIn: parent
        spacing: 12
        TanuVersionBadge { shortVersion: "1.4.2"; buildNumber: "87" }
        TanuVersionBadge { shortVersion: "1.4.2"; buildNumber: "87"; showBuild: true }
        TanuVersionBadge { showBuild: true }
    }
}
