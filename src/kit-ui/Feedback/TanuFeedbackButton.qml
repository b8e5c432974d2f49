import QtQuick
import QtQuick.Controls
import TanuKit

// Opens the feedback web page: `style` "labeledPill" (a labelled glass pill)
// or "compactIcon" (a small capsule with the symbol only, never focused).
Item {
    id: root

    property string appName
    property string shortVersion
    property string buildNumber
    property string kind: "feature"
    property string language: TanuLanguage.current
    property string style: "labeledPill"
    property string baseUrl

    readonly property string tooltip: TanuFeedbackActions.buttonTooltip(language)
    readonly property string label: TanuFeedbackActions.buttonLabel(language)

    function activate() {
        TanuFeedbackActions.openInBrowser(appName, shortVersion, buildNumber, kind, language, baseUrl)
    }

    implicitWidth: style === "compactIcon" ? compact.width : pill.implicitWidth
    implicitHeight: style === "compactIcon" ? compact.height : pill.implicitHeight

    FeedbackGlassButton {
        id: pill
        visible: root.style !== "compactIcon"
        anchors.fill: parent
        text: root.label
        symbol: "bubble.left.and.exclamationmark.bubble.right"
        labelFont: TanuFeedbackActions.font("caption", Font.Medium)
        help: root.tooltip
        onClicked: root.activate()
    }

    Rectangle {
        id: compact
        objectName: "compactCapsule"
        visible: root.style === "compactIcon"
        width: glyph.width + 13
        height: glyph.height + 6
        radius: height / 2
        color: TanuGlass.surface2
        border.color: TanuGlass.borderSubtle
        border.width: 1

        Accessible.role: Accessible.Button
        Accessible.name: root.tooltip
        Accessible.onPressAction: root.activate()

        TanuIcon {
            id: glyph
            anchors.centerIn: parent
            name: "bubble.left.and.exclamationmark.bubble.right"
            size: 10
            color: TanuGlass.textSecondary
        }
        MouseArea {
            id: compactArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.activate()
        }
        ToolTip.visible: compactArea.containsMouse
        ToolTip.text: root.tooltip
        ToolTip.delay: 600
    }
}
