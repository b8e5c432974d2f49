import QtQuick
import QtQuick.Controls
import QtQuick.Window
import TanuKit

// The program's version badge, optionally followed by the compact feedback
// button; a click on the badge opens the version-and-logs view in a window
// of at least 720 × 560.
Row {
    id: root

    property string appName
    property string shortVersion
    property string buildNumber
    property string palette: "deepViolet"
    property string language: TanuLanguage.current
    property bool showBuild: true
    property bool showFeedbackButton: true
    property bool isPresented: false
    readonly property alias sheet: sheetWindow
    readonly property alias sheetView: content.item
    readonly property string help: TanuFeedbackActions.versionBadgeHelp(shortVersion, buildNumber, language)

    spacing: 5

    TanuVersionBadge {
        id: badge
        objectName: "versionBadge"
        anchors.verticalCenter: parent.verticalCenter
        shortVersion: root.shortVersion
        buildNumber: root.buildNumber
        showBuild: root.showBuild
        Accessible.role: Accessible.Button
        Accessible.name: root.help
        Accessible.onPressAction: root.isPresented = true
        MouseArea {
            id: badgeArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.isPresented = true
        }
        ToolTip.visible: badgeArea.containsMouse
        ToolTip.text: root.help
        ToolTip.delay: 600
    }

    TanuFeedbackButton {
        objectName: "feedbackButton"
        visible: root.showFeedbackButton
        anchors.verticalCenter: parent.verticalCenter
        appName: root.appName
        shortVersion: root.shortVersion
        buildNumber: root.buildNumber
        language: root.language
        kind: "feature"
        style: "compactIcon"
    }

    Window {
        id: sheetWindow
        objectName: "versionSheet"
        transientParent: root.Window.window
        modality: Qt.WindowModal
        flags: Qt.Dialog
        minimumWidth: 720
        minimumHeight: 560
        width: 720
        height: 580
        // Centred over the window it belongs to.
        x: transientParent ? transientParent.x + (transientParent.width - width) / 2 : 0
        y: transientParent ? transientParent.y + (transientParent.height - height) / 2 : 0
        title: root.appName
        color: "#0b1020"
        visible: root.isPresented
        onVisibleChanged: if (!visible) root.isPresented = false

        // A fresh view for every opening: filter back to "All", lists reloaded.
        Loader {
            id: content
            objectName: "sheetContent"
            anchors.fill: parent
            active: root.isPresented
            sourceComponent: TanuVersionAndLogsView {
                appName: root.appName
                shortVersion: root.shortVersion
                buildNumber: root.buildNumber
                palette: root.palette
                language: root.language
                closable: true
                onClosed: root.isPresented = false
            }
        }
    }
}
