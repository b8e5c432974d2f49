import QtQuick
import TanuKit
import TanuStudio

// The studio without a document: the drop zone's card, its outline lit as
// while files are dragged over the window.
Item {
    width: 1360
    height: 740
    property int settleMilliseconds: 300

    TanuGroundBackground { anchors.fill: parent; palette: StudioStyle.palette }
    StudioSceneScript { id: script }
    Component.onCompleted: script.run([{"call": "set", "name": "isDropTargeted", "value": true}], Qt.resolvedUrl("."))
    Component.onDestruction: studio.isDropTargeted = false
    EmptyDropZone { anchors.centerIn: parent }
}
