import QtQuick
import QtQuick.Window
import TanuKit

// A product's emblem, `size` points square, drawn at the screen's device pixel
// ratio so every pixel is the renderer's own. `app` is the product's raw value
// ("tanupdf"); a template emblem is its shape in `templateColor`.
Item {
    id: emblem

    property string app
    property real size: 24
    property bool asTemplate: false
    property color templateColor: TanuGlass.textPrimary

    implicitWidth: size
    implicitHeight: size

    Image {
        anchors.centerIn: parent
        width: emblem.size
        height: emblem.size
        fillMode: Image.PreserveAspectFit
        smooth: true
        cache: true
        sourceSize: Qt.size(emblem.size, emblem.size)
        source: emblem.app.length === 0 ? ""
              : "image://tanuemblem/" + emblem.app + "/" + emblem.size + "@" + Screen.devicePixelRatio
                + (emblem.asTemplate ? "/template/" + String(emblem.templateColor).substring(1) : "")
    }
}
