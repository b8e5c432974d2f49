import QtQuick
import TanuKit

// The dark window ground of a product palette behind the about and feedback
// views; it never takes a click.
Rectangle {
    property string palette: "deepViolet"
    readonly property var stops: TanuFeedbackActions.groundColors(palette)

    anchors.fill: parent
    gradient: Gradient {
        orientation: Gradient.Vertical
        GradientStop { position: 0; color: stops[0] }
        GradientStop { position: 0.55; color: stops[1] }
        GradientStop { position: 1; color: stops[2] }
    }
    Rectangle {
        width: parent.width * 0.7
        height: width
        radius: width / 2
        x: -width * 0.25
        y: -height * 0.35
        color: TanuFeedbackActions.accent(parent.palette)
        opacity: 0.10
    }
}
