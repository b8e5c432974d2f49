import QtQuick
import QtQuick.Controls.Basic
import TanuKit
import TanuStudio

// The compress-and-OCR pane: a compression card (profile, custom resolution
// and quality, scrub, Compress Now, Details…, the last run's figures) and a
// searchable-OCR card (accuracy, Make PDF Searchable, the last run's lines
// with Copy). The inspector column shows it, and the compression sheet
// hosts it whole.
Item {
    id: root

    readonly property CompressionOCRInspectorState pane: CompressionOCRInspectorState { model: studio }

    implicitWidth: 320
    implicitHeight: stack.implicitHeight

    Column {
        id: stack
        width: root.width
        spacing: 14

        TanuGlassCard {
            width: stack.width
            padding: 14
            cornerRadius: 12
            Column {
                width: parent.width
                spacing: 10

                PaneTitle { text: pane.compressionTitle; icon: "arrow.down.right.and.arrow.up.left" }

                PanePicker {
                    objectName: "profilePicker"
                    width: parent.width
                    model: pane.profileOptions
                    currentIndex: studio.tools.compressionPresetIndex
                    Accessible.name: pane.profileLabel
                    onActivated: function(index) { studio.tools.compressionPresetIndex = index }
                }

                Column {
                    objectName: "customSection"
                    visible: pane.showsCustom
                    width: parent.width
                    spacing: 6
                    Item {
                        width: parent.width
                        height: dpiValue.implicitHeight
                        Text { text: "DPI"; font: TanuTextStyle.caption; color: TanuGlass.textSecondary }
                        Text {
                            id: dpiValue
                            objectName: "dpiValue"
                            anchors.right: parent.right
                            text: pane.dpiText
                            font: TanuTextStyle.font("caption", true)
                            color: TanuGlass.textSecondary
                        }
                    }
                    PaneSlider {
                        objectName: "dpiSlider"
                        width: parent.width
                        from: 50
                        to: 300
                        value: studio.tools.customDPI
                        onMoved: studio.tools.customDPI = pane.dpiValue(value)
                    }
                    Item {
                        width: parent.width
                        height: jpegValue.implicitHeight
                        Text { text: pane.jpegLabel; font: TanuTextStyle.caption; color: TanuGlass.textSecondary }
                        Text {
                            id: jpegValue
                            objectName: "jpegValue"
                            anchors.right: parent.right
                            text: pane.jpegText
                            font: TanuTextStyle.font("caption", true)
                            color: TanuGlass.textSecondary
                        }
                    }
                    PaneSlider {
                        objectName: "jpegSlider"
                        width: parent.width
                        from: 0.25
                        to: 0.95
                        value: studio.tools.customJPEGQuality
                        onMoved: studio.tools.customJPEGQuality = pane.qualityValue(value)
                    }
                }

                PaneSwitch {
                    objectName: "scrubToggle"
                    width: parent.width
                    text: pane.scrubText
                    checked: studio.tools.scrubMetadataOnCompress
                    onToggled: studio.tools.scrubMetadataOnCompress = checked
                }

                Row {
                    spacing: 8
                    TanuPrimaryButton {
                        objectName: "compressButton"
                        text: pane.compressText
                        enabled: pane.compressEnabled
                        onClicked: pane.compress()
                    }
                    TanuGlassButton {
                        objectName: "detailsButton"
                        anchors.verticalCenter: parent.verticalCenter
                        text: pane.detailsText
                        onClicked: pane.showDetails()
                    }
                }

                // The last compression of this tab.
                Rectangle {
                    objectName: "statsPill"
                    visible: pane.hasStats
                    width: parent.width
                    height: pill.implicitHeight + 16
                    radius: 8
                    color: TanuGlass.surface2
                    Item {
                        id: pill
                        x: 8
                        y: 8
                        width: parent.width - 16
                        implicitHeight: percent.implicitHeight
                        Row {
                            spacing: 6
                            anchors.verticalCenter: parent.verticalCenter
                            Text { objectName: "statsOriginal"; text: pane.statsOriginalText; font: TanuTextStyle.caption; color: TanuGlass.textMuted }
                            TanuIcon { name: "arrow.right"; size: 10; color: InspectorPanes.accent; anchors.verticalCenter: parent.verticalCenter }
                            Text { objectName: "statsCompressed"; text: pane.statsCompressedText; font: TanuTextStyle.sized(10, Font.DemiBold); color: TanuGlass.success }
                        }
                        Text {
                            id: percent
                            objectName: "statsPercent"
                            anchors.right: parent.right
                            text: pane.statsPercentText
                            readonly property font digits: TanuTextStyle.font("caption", true)
                            font.family: digits.family
                            font.pixelSize: digits.pixelSize
                            font.bold: true
                            color: pane.statsGrew ? TanuGlass.warning : TanuGlass.success
                        }
                    }
                }
            }
        }

        TanuGlassCard {
            width: stack.width
            padding: 14
            cornerRadius: 12
            Column {
                width: parent.width
                spacing: 10

                PaneTitle { text: pane.ocrTitle; icon: "doc.text.magnifyingglass" }
                Text {
                    width: parent.width
                    text: pane.ocrDescription
                    wrapMode: Text.WordWrap
                    font: TanuTextStyle.caption
                    color: TanuGlass.textSecondary
                }
                PaneSwitch {
                    objectName: "accuracyToggle"
                    width: parent.width
                    text: pane.accuracyText
                    checked: studio.tools.ocrAccurate
                    onToggled: studio.tools.ocrAccurate = checked
                }
                TanuPrimaryButton {
                    id: searchable
                    objectName: "searchableButton"
                    width: parent.width
                    text: pane.searchableText
                    enabled: pane.searchableEnabled
                    onClicked: pane.makeSearchable()
                    contentItem: PaneButtonLabel { control: searchable; icon: "text.viewfinder"; color: Qt.rgba(0, 0, 0, 0.9) }
                }
                Item {
                    objectName: "ocrResultRow"
                    visible: pane.hasOCRResult
                    width: parent.width
                    height: Math.max(copyButton.implicitHeight, resultText.implicitHeight)
                    Row {
                        spacing: 6
                        anchors.verticalCenter: parent.verticalCenter
                        TanuIcon { name: "checkmark.seal.fill"; size: 13; color: TanuGlass.success; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            id: resultText
                            objectName: "ocrResultText"
                            text: pane.ocrResultText
                            font: TanuTextStyle.sized(10, Font.Medium)
                            color: TanuGlass.textPrimary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    TanuGlassButton {
                        id: copyButton
                        objectName: "copyOCRButton"
                        visible: pane.canCopyOCRText
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: pane.copyText
                        onClicked: pane.copyOCRText()
                    }
                }
            }
        }
    }
}
