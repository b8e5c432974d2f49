import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TanuKit

// The live progress of the memory application's four-step offload: a header
// (spinner or seal, step badge, phase, figures, percent, Cancel or dismiss),
// the bar, the detail and, in the full form, one pill per step. The buttons
// only report: `cancel()` while running, `dismiss()` once stopped, each only
// when the host says it listens (`cancellable`, `dismissible`).
Item {
    id: banner

    property var progress: ({})
    property string language: TanuLanguage.current
    property bool compact: false
    property bool cancellable: false
    property bool dismissible: false
    readonly property TanuOffloadProgressBannerState bannerState: bannerModel
    readonly property alias bar: bar
    readonly property alias fill: fill
    readonly property alias detailText: detailText
    readonly property alias pillGrid: pillGrid
    readonly property bool showsCancel: bannerModel.isRunning && cancellable
    readonly property bool showsDismiss: !bannerModel.isRunning && dismissible

    signal cancel()
    signal dismiss()

    readonly property real hPad: compact ? 10 : 14
    readonly property real vPad: compact ? 8 : 10

    implicitWidth: 420
    implicitHeight: column.implicitHeight + 2 * vPad

    TanuOffloadProgressBannerState {
        id: bannerModel
        progress: banner.progress
        language: banner.language
    }

    Rectangle {
        anchors.fill: parent
        radius: banner.compact ? 10 : 11
        color: Qt.alpha(bannerModel.accent, 0.12)
        border.width: 1
        border.color: Qt.alpha(bannerModel.accent, 0.40)
    }

    ColumnLayout {
        id: column
        x: banner.hPad
        y: banner.vPad
        width: banner.width - 2 * banner.hPad
        spacing: banner.compact ? 6 : 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            BusyIndicator {
                visible: bannerModel.isRunning
                running: visible
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                padding: 0
            }
            TanuIcon {
                visible: !bannerModel.isRunning
                name: "checkmark.seal.fill"
                size: banner.compact ? 13 : 15
                color: TanuGlass.success
            }
            Rectangle {
                objectName: "stepBadge"
                implicitWidth: badgeText.implicitWidth + 12
                implicitHeight: badgeText.implicitHeight + 4
                radius: height / 2
                color: Qt.alpha(bannerModel.accent, 0.24)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: bannerModel.badgeText
                    font: TanuTextStyle.mono(banner.compact ? 9 : 9.5, Font.Bold)
                    color: bannerModel.accent
                }
            }
            Text {
                objectName: "phaseTitle"
                text: bannerModel.phaseTitle
                textFormat: Text.PlainText
                font: TanuTextStyle.sized(banner.compact ? 11 : 12.5, Font.DemiBold)
                color: TanuGlass.textPrimary
                maximumLineCount: 1
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.minimumWidth: 0
            }
            Text {
                objectName: "bytes"
                visible: text.length > 0
                text: bannerModel.bytesText
                font: TanuTextStyle.mono(banner.compact ? 9.5 : 10.5, Font.DemiBold)
                color: TanuGlass.textSecondary
                Layout.leftMargin: 4
            }
            Text {
                objectName: "percent"
                text: bannerModel.percentText
                font: TanuTextStyle.mono(banner.compact ? 10.5 : 11.5, Font.Bold)
                color: bannerModel.accent
            }
            TanuGlassButton {
                objectName: "cancelButton"
                visible: banner.showsCancel
                text: bannerModel.cancelTitle
                font: TanuTextStyle.sized(banner.compact ? 9.5 : 10.5, Font.DemiBold)
                topPadding: 3; bottomPadding: 3; leftPadding: 8; rightPadding: 8
                onClicked: banner.cancel()
            }
            TanuIcon {
                objectName: "dismissButton"
                visible: banner.showsDismiss
                name: "xmark"
                size: 10.5
                color: TanuGlass.textMuted
                TapHandler { onTapped: banner.dismiss() }
            }
        }

        Item {
            id: bar
            Layout.fillWidth: true
            implicitHeight: banner.compact ? 5 : 7
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.10)
            }
            Rectangle {
                id: fill
                height: parent.height
                width: Math.max(bannerModel.fillFraction > 0 ? 6 : 0, bannerModel.fillFraction * bar.width)
                radius: height / 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.alpha(bannerModel.accent, 0.75) }
                    GradientStop { position: 1; color: bannerModel.accent }
                }
            }
        }

        Text {
            id: detailText
            visible: text.length > 0
            text: bannerModel.detail
            textFormat: Text.PlainText
            font: TanuTextStyle.mono(banner.compact ? 9.5 : 10.5)
            color: TanuGlass.textSecondary
            wrapMode: Text.Wrap
            maximumLineCount: banner.compact ? 2 : 1
            elide: Text.ElideRight
            Layout.fillWidth: true
        }

        GridLayout {
            id: pillGrid
            visible: !banner.compact
            Layout.fillWidth: true
            columns: Math.max(1, Math.floor((width + 6) / (135 + 6)))
            columnSpacing: 6
            rowSpacing: 6

            Repeater {
                model: bannerModel.pills
                Rectangle {
                    required property var modelData
                    readonly property var pill: modelData
                    Layout.fillWidth: true
                    implicitHeight: pillRow.implicitHeight + 6
                    implicitWidth: pillRow.implicitWidth + 14
                    radius: height / 2
                    color: Qt.alpha(pill.tint, pill.opacity)
                    Row {
                        id: pillRow
                        anchors.centerIn: parent
                        spacing: 4
                        TanuIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: pill.symbol
                            size: 10.5
                            color: pill.tint
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: pill.title
                            font: TanuTextStyle.sized(9.5, pill.emphasized ? Font.DemiBold : Font.Normal)
                            color: pill.tint
                            maximumLineCount: 1
                        }
                    }
                }
            }
        }
    }
}
