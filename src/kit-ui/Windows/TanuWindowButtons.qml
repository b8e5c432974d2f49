import QtQuick
import TanuKit

// The window's close, minimise and zoom buttons, drawn by the window itself
// at its leading edge, centred on the standard header's middle. They tell
// the titlebar where they are, and hide in full screen.
Row {
    id: buttons

    property TanuUnifiedTitlebar titlebar
    // The item whose top-left corner is the window's (the window itself when none).
    property Item frame: null
    readonly property var window: titlebar ? titlebar.window : null

    x: 20
    y: 26 - 6
    spacing: 8
    visible: !(titlebar && titlebar.isFullScreen)

    function report() {
        if (!titlebar) return
        var rects = []
        if (visible)
            for (var i = 0; i < children.length; ++i) {
                var b = children[i]
                if (b.visible && b.width > 0)
                    rects.push(b.mapToItem(frame, 0, 0, b.width, b.height))
            }
        titlebar.reportButtons(rects)
    }
    onXChanged: report()
    onYChanged: report()
    onVisibleChanged: report()
    Component.onCompleted: report()

    component WindowButton: Rectangle {
        property color tint
        property string symbol
        signal activated()
        width: 12; height: 12; radius: 6
        color: hover.hovered ? Qt.lighter(tint, 1.1) : tint
        border.width: 0.5
        border.color: Qt.darker(tint, 1.3)
        HoverHandler { id: hover }
        TapHandler { onTapped: parent.activated() }
    }

    WindowButton {
        objectName: "closeButton"
        tint: "#FF5F57"
        onActivated: if (buttons.window) buttons.window.close()
    }
    WindowButton {
        objectName: "minimizeButton"
        tint: "#FEBC2E"
        onActivated: if (buttons.window) buttons.window.showMinimized()
    }
    WindowButton {
        objectName: "zoomButton"
        tint: "#28C840"
        onActivated: {
            if (!buttons.window) return
            if (buttons.window.visibility === Window.Maximized) buttons.window.showNormal()
            else buttons.window.showMaximized()
        }
    }
}
