import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TanuKit

// The about screen of a program: version card, release history and the
// newest entries of its log with a level filter, refresh, copy, reveal and
// clear. `closable` draws the header with a close button (and Escape) and the
// window ground; closed() asks the host to close.
Item {
    id: root

    property string appName
    property string shortVersion
    property string buildNumber
    property string palette: "deepViolet"
    property string language: TanuLanguage.current
    property string releaseLogFile
    property bool closable: false
    readonly property alias uiState: logsState
    signal closed()

    readonly property color accent: TanuFeedbackActions.accent(palette)
    readonly property TanuTexts i18n: TanuTexts { language: root.language }

    implicitWidth: 720
    implicitHeight: 580

    TanuVersionLogsState {
        id: logsState
        appName: root.appName
        shortVersion: root.shortVersion
        buildNumber: root.buildNumber
        language: root.language
        releaseLogFile: root.releaseLogFile
    }
    Component.onCompleted: if (visible) logsState.reloadAll()
    onVisibleChanged: if (visible) logsState.reloadAll()

    Shortcut {
        enabled: root.closable
        sequence: StandardKey.Cancel
        onActivated: root.closed()
    }

    Loader {
        anchors.fill: parent
        active: root.closable
        sourceComponent: TanuGroundBackground {
            objectName: "ground"
            palette: root.palette
            atmosphere: "automatic"
            motion: "oceanDrift"
            intensity: 1
            showGrain: false
        }
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            x: 18
            y: 18
            width: scroller.availableWidth - 36
            spacing: 16

            RowLayout {
                objectName: "header"
                visible: root.closable
                Layout.fillWidth: true
                spacing: 10
                TanuBrandMark {
                    size: 24
                    readonly property string identity: TanuFeedbackActions.identityFor(root.appName)
                    style: identity.length > 0 ? "app" : "currentApp"
                    app: identity
                }
                Text {
                    text: root.appName + " \u00B7 " + i18n.t("Version & Logs", "Sürüm & Loglar")
                    font: TanuTextStyle.sized(16, Font.Bold)
                    color: "white"
                }
                Item { Layout.fillWidth: true }
                AbstractButton {
                    objectName: "closeButton"
                    implicitWidth: 20
                    implicitHeight: 20
                    focusPolicy: Qt.NoFocus
                    contentItem: TanuIcon { name: "xmark.circle.fill"; size: 18; color: TanuGlass.textSecondary }
                    onClicked: root.closed()
                }
            }

            FeedbackGlassCard {
                padding: 16
                spacing: 10
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    TanuIcon { name: "tag.fill"; size: 14; color: root.accent }
                    Text {
                        text: i18n.t("Version & Release Info", "Sürüm Bilgileri")
                        font: TanuTextStyle.headline
                        color: root.accent
                    }
                    Item { Layout.fillWidth: true }
                    TanuVersionBadge { shortVersion: root.shortVersion; buildNumber: root.buildNumber; showBuild: true }
                }
                Text {
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: i18n.t("Application version details, full release changelog from initial release to latest, and runtime logs.",
                                 "Uygulama sürüm bilgileri, ilk sürümden son sürüme kadar tüm değişiklik geçmişi ve çalışma logları.")
                    font: TanuTextStyle.caption
                    color: TanuGlass.textSecondary
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    InfoChip { title: i18n.t("Version", "Sürüm"); value: "v" + root.shortVersion }
                    InfoChip { title: "Build"; value: "#" + root.buildNumber }
                    Item { Layout.fillWidth: true }
                    TanuFeedbackButton {
                        appName: root.appName
                        shortVersion: root.shortVersion
                        buildNumber: root.buildNumber
                        language: root.language
                        kind: "feature"
                        style: "labeledPill"
                    }
                    Text {
                        objectName: "logFileName"
                        text: logsState.logFileName
                        font: TanuFeedbackActions.font("caption2", Font.Normal, true)
                        color: TanuGlass.textMuted
                    }
                }
            }

            FeedbackGlassCard {
                padding: 16
                spacing: 12
                RowLayout {
                    spacing: 6
                    TanuIcon { name: "clock.arrow.circlepath"; size: 14; color: TanuGlass.textPrimary }
                    Text {
                        text: i18n.t("Release History (CHANGELOG)", "Sürüm Geçmişi (Değişiklik Logu)")
                        font: TanuTextStyle.headline
                        color: TanuGlass.textPrimary
                    }
                }
                Text {
                    objectName: "noReleases"
                    visible: logsState.releases.length === 0
                    text: i18n.t("No release log records found for this build.", "Bu derleme için sürüm geçmişi kaydı bulunamadı.")
                    font: TanuTextStyle.caption
                    color: TanuGlass.textSecondary
                }
                Repeater {
                    objectName: "releaseBlocks"
                    model: logsState.releases
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: block.implicitHeight + 20
                        radius: 10
                        color: TanuGlass.surface1
                        ColumnLayout {
                            id: block
                            x: 10
                            y: 10
                            width: parent.width - 20
                            spacing: 5
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                Text {
                                    text: modelData.version
                                    font: TanuFeedbackActions.font("subheadline", Font.Bold, true)
                                    color: root.accent
                                }
                                Text {
                                    text: modelData.meta
                                    font: TanuFeedbackActions.font("caption2", Font.Normal, true)
                                    color: TanuGlass.textSecondary
                                }
                                Item { Layout.fillWidth: true }
                                Text {
                                    text: modelData.date
                                    font: TanuFeedbackActions.font("caption2", Font.Normal, true)
                                    color: TanuGlass.textMuted
                                }
                            }
                            Text {
                                visible: modelData.summary.length > 0
                                Layout.fillWidth: true
                                wrapMode: Text.WordWrap
                                text: modelData.summary
                                font: TanuFeedbackActions.font("caption", Font.Medium)
                                color: TanuGlass.textPrimary
                            }
                            Repeater {
                                model: modelData.details
                                Text {
                                    Layout.fillWidth: true
                                    wrapMode: Text.WordWrap
                                    text: modelData
                                    font: TanuTextStyle.caption2
                                    color: TanuGlass.textSecondary
                                }
                            }
                        }
                    }
                }
            }

            FeedbackGlassCard {
                padding: 16
                spacing: 12
                // The title beside the toolbar where both fit, above it where not.
                GridLayout {
                    id: logsHeader
                    Layout.fillWidth: true
                    columns: logsTitle.implicitWidth + logsTools.implicitWidth + columnSpacing <= width ? 2 : 1
                    columnSpacing: 8
                    rowSpacing: 8
                    RowLayout {
                        id: logsTitle
                        Layout.fillWidth: true
                        spacing: 8
                        TanuIcon { name: "doc.text.magnifyingglass"; size: 14; color: TanuGlass.textPrimary }
                        Text {
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            text: i18n.t("Rotating Runtime Logs", "Uygulama Çalışma Logları")
                            font: TanuTextStyle.headline
                            color: TanuGlass.textPrimary
                        }
                    }
                    RowLayout {
                        id: logsTools
                        Layout.alignment: Qt.AlignRight
                        spacing: 8
                        Row {
                            objectName: "levelFilter"
                            Layout.preferredWidth: 230
                            Layout.minimumWidth: 230
                            Repeater {
                                model: [i18n.t("All", "Tümü"), "INFO+", "WARN+", "ERROR"]
                                AbstractButton {
                                    objectName: "level_" + index
                                    readonly property bool selected: logsState.selectedMinLevel === index
                                    width: 230 / 4
                                    height: 24
                                    onClicked: logsState.selectLevel(index)
                                    background: Rectangle {
                                        radius: 6
                                        color: parent.selected ? TanuGlass.surface3 : TanuGlass.surface1
                                        border.color: parent.selected ? root.accent : TanuGlass.borderSubtle
                                        border.width: 1
                                    }
                                    contentItem: Text {
                                        text: modelData
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        font: TanuFeedbackActions.font("caption", parent.selected ? Font.DemiBold : Font.Normal)
                                        color: TanuGlass.textPrimary
                                    }
                                }
                            }
                        }
                        FeedbackGlassButton {
                            objectName: "refreshButton"
                            symbol: "arrow.clockwise"
                            help: i18n.t("Refresh logs", "Logları yenile")
                            onClicked: logsState.refresh()
                        }
                        FeedbackGlassButton {
                            objectName: "copyButton"
                            symbol: "doc.on.doc"
                            text: logsState.copiedToast ? i18n.t("Copied", "Kopyalandı") : i18n.t("Copy", "Kopyala")
                            onClicked: logsState.copyLog()
                        }
                        FeedbackGlassButton {
                            objectName: "folderButton"
                            symbol: "folder"
                            text: i18n.t("Folder", "Klasör")
                            onClicked: logsState.revealFolder()
                        }
                        FeedbackGlassButton {
                            objectName: "clearButton"
                            symbol: "trash"
                            text: i18n.t("Clear", "Temizle")
                            onClicked: logsState.clearLog()
                        }
                    }
                }
                Text {
                    objectName: "noEntries"
                    visible: logsState.entries.length === 0
                    Layout.topMargin: 8
                    Layout.bottomMargin: 8
                    text: i18n.t("No runtime log entries match the filter yet.", "Filtreye uyan çalışma logu henüz yok.")
                    font: TanuTextStyle.caption
                    color: TanuGlass.textSecondary
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Repeater {
                        objectName: "entryRows"
                        model: logsState.entries
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: entryRow.implicitHeight + 6
                            radius: 6
                            color: Qt.rgba(TanuGlass.surface1.r, TanuGlass.surface1.g, TanuGlass.surface1.b, TanuGlass.surface1.a * 0.65)
                            RowLayout {
                                id: entryRow
                                x: 6
                                y: 3
                                width: parent.width - 12
                                spacing: 8
                                Text {
                                    Layout.preferredWidth: 66
                                    Layout.alignment: Qt.AlignTop
                                    text: modelData.time
                                    font: TanuFeedbackActions.systemFont(10, Font.Normal, true)
                                    color: TanuGlass.textMuted
                                }
                                Text {
                                    Layout.preferredWidth: 42
                                    Layout.alignment: Qt.AlignTop
                                    text: modelData.level
                                    font: TanuFeedbackActions.systemFont(9.5, Font.Bold, true)
                                    color: TanuGlass[modelData.levelRole]
                                }
                                Text {
                                    Layout.preferredWidth: 82
                                    Layout.alignment: Qt.AlignTop
                                    elide: Text.ElideRight
                                    text: modelData.category
                                    font: TanuFeedbackActions.systemFont(10, Font.Normal, true)
                                    color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.9)
                                }
                                TextEdit {
                                    Layout.fillWidth: true
                                    readOnly: true
                                    selectByMouse: true
                                    wrapMode: TextEdit.Wrap
                                    text: modelData.message
                                    font: TanuTextStyle.sized(11)
                                    color: TanuGlass.textPrimary
                                }
                            }
                        }
                    }
                }
            }
            Item { implicitHeight: 2 }
        }
    }

    component InfoChip: Rectangle {
        property string title
        property string value
        implicitWidth: chipRow.implicitWidth + 16
        implicitHeight: chipRow.implicitHeight + 8
        radius: 6
        color: TanuGlass.surface2
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 4
            Text { text: parent.parent.title + ":"; font: TanuTextStyle.caption2; color: TanuGlass.textMuted }
            Text {
                text: parent.parent.value
                font: TanuFeedbackActions.font("caption2", Font.Bold, true)
                color: TanuGlass.textPrimary
            }
        }
    }
}
