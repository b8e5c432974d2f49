import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TanuKit
import TanuStudio

// The row at the top of the window: brand, version and feedback; the
// document commands; while a document is open the search, zoom and
// reading-theme clusters; credits, the panel toggles and the language.
Rectangle {
    id: bar
    readonly property var tab: studio.activeTab
    readonly property bool hasTab: tab !== null && tab !== undefined
    readonly property bool locked: hasTab && tab.isLocked
    readonly property TanuTexts i18n: TanuTexts { language: studio.language }

    implicitHeight: row.implicitHeight + 18

    // Where the row is short of room the flexible space goes first, then
    // the search field's width, then the labels of Open, Save, Edit and
    // Compress (their icons stay, the label as a tooltip) and the controls
    // move closer together.
    property bool compact: false
    readonly property real labelsWidth: openButton.labelWidth + saveButton.labelWidth + compressButton.labelWidth
                                        + editLabelMetrics.advanceWidth + 5
    function fit() {
        var full = row.implicitWidth + (compact ? labelsWidth + 4 * (row.children.length - 1) : 0) - searchCluster.slack
        var fits = full <= row.width
        if (compact === fits)
            compact = !fits
    }
    onWidthChanged: fit()
    onLabelsWidthChanged: fit()
    Connections { target: row; function onImplicitWidthChanged() { bar.fit() } }
    TextMetrics { id: editLabelMetrics; font: TanuTextStyle.sized(12, Font.Medium); text: edit.text }
    color: Qt.rgba(0, 0, 0, 0.24)

    component Plain: AbstractButton {
        id: plain
        property string symbol
        property color tint: TanuGlass.textPrimary
        implicitWidth: 16
        implicitHeight: 16
        contentItem: TanuIcon { name: plain.symbol; size: 10; color: plain.tint }
        background: Item {}
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 9
        anchors.bottomMargin: 9
        spacing: bar.compact ? 6 : 10

        // Brand, version badge and feedback.
        Row {
            spacing: 8
            TanuBrandMark { anchors.verticalCenter: parent.verticalCenter; size: 22; style: "currentApp" }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Row {
                    spacing: 6
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "TanuPDF"
                        font: TanuTextStyle.sized(14, Font.Bold)
                        color: TanuGlass.textPrimary
                    }
                    TanuVersionBadgeButton {
                        id: version
                        objectName: "versionBadgeButton"
                        anchors.verticalCenter: parent.verticalCenter
                        appName: "TanuPDF"
                        shortVersion: texts.shortVersion()
                        buildNumber: texts.buildNumber()
                        palette: StudioStyle.palette
                        language: studio.language
                        showBuild: false
                        // Two-way with the model: the badge and the sheet's close
                        // button write the flag, the model's flag shows the sheet.
                        onIsPresentedChanged: if (studio.showVersionLogsSheet !== isPresented) studio.showVersionLogsSheet = isPresented
                        Binding on isPresented { value: studio.showVersionLogsSheet }
                    }
                }
                Text {
                    text: "by Tanuforge"
                    font: TanuTextStyle.sized(9.5, Font.Medium)
                    color: StudioStyle.accent
                }
            }
        }
        Rectangle { implicitWidth: 1; implicitHeight: 22; color: TanuGlass.borderSubtle }

        StudioGlassButton {
            id: openButton
            objectName: "openButton"
            symbol: "folder"
            label: i18n.t("Open", "Aç")
            iconOnly: bar.compact
            onClicked: studio.openFilePanel()
        }
        StudioGlassButton {
            id: saveButton
            objectName: "saveButton"
            symbol: "square.and.arrow.down"
            label: i18n.t("Save", "Kaydet")
            iconOnly: bar.compact
            enabled: hasTab
            onClicked: studio.saveActiveDocument()
        }
        TanuGlassButton {
            id: edit
            objectName: "editButton"
            readonly property int pending: hasTab ? tab.pendingEditCount : 0
            text: i18n.t("Edit", "Düzenle")
            isActive: studio.editing.isEditMode
            enabled: hasTab && !locked
            onClicked: studio.toggleEditMode()
            hoverEnabled: true
            ToolTip.visible: bar.compact && hovered
            ToolTip.text: text
            ToolTip.delay: 600
            contentItem: Item {
                implicitWidth: editRow.implicitWidth
                implicitHeight: editRow.implicitHeight
                Row {
                    id: editRow
                    anchors.centerIn: parent
                    spacing: 5
                    TanuIcon { anchors.verticalCenter: parent.verticalCenter; name: "pencil.and.outline"; size: 14; color: TanuGlass.textPrimary }
                    Text {
                        id: editLabel
                        visible: !bar.compact
                        anchors.verticalCenter: parent.verticalCenter
                        text: edit.text
                        font: TanuTextStyle.sized(12, Font.Medium)
                        color: TanuGlass.textPrimary
                    }
                    Rectangle {
                        objectName: "pendingEditBadge"
                        visible: edit.pending > 0
                        anchors.verticalCenter: parent.verticalCenter
                        width: badgeText.implicitWidth + 10
                        height: badgeText.implicitHeight + 2
                        radius: height / 2
                        color: StudioStyle.accent
                        Text {
                            id: badgeText
                            objectName: "pendingEditCount"
                            anchors.centerIn: parent
                            text: edit.pending
                            font: TanuTextStyle.font("caption2", true)
                            color: "black"
                        }
                    }
                }
            }
        }
        StudioGlassButton {
            id: compressButton
            objectName: "compressButton"
            symbol: "arrow.down.right.and.arrow.up.left"
            label: i18n.t("Compress", "Sıkıştır")
            iconOnly: bar.compact
            enabled: hasTab
            onClicked: studio.isCompressionSheetPresented = true
        }

        Item { Layout.fillWidth: true }

        // Search.
        // The field gives up width (down to 60) before any label goes.
        Rectangle {
            id: searchCluster
            objectName: "searchCluster"
            readonly property real slack: visible ? searchField.implicitWidth - 60 : 0
            visible: hasTab
            radius: 8
            color: TanuGlass.surface2
            border.color: TanuGlass.borderSubtle
            implicitWidth: searchRow.implicitWidth + 14
            implicitHeight: searchRow.implicitHeight + 6
            Layout.fillWidth: true
            Layout.preferredWidth: implicitWidth
            Layout.maximumWidth: implicitWidth
            Layout.minimumWidth: implicitWidth - slack
            RowLayout {
                id: searchRow
                anchors.fill: parent
                anchors.leftMargin: 7
                anchors.rightMargin: 7
                spacing: 4
                StudioSearchField { id: searchField; Layout.fillWidth: true; Layout.alignment: Qt.AlignVCenter }
                Text {
                    objectName: "matchCounter"
                    visible: studio.search.searchMatchCount > 0
                    Layout.alignment: Qt.AlignVCenter
                    text: (studio.search.activeMatchIndex + 1) + "/" + studio.search.searchMatchCount
                    font: TanuTextStyle.font("caption2", true)
                    color: StudioStyle.accent
                }
                Plain {
                    objectName: "previousMatch"
                    visible: studio.search.searchMatchCount > 0
                    Layout.alignment: Qt.AlignVCenter
                    symbol: "chevron.up"
                    onClicked: studio.previousSearchMatch()
                }
                Plain {
                    objectName: "nextMatch"
                    visible: studio.search.searchMatchCount > 0
                    Layout.alignment: Qt.AlignVCenter
                    symbol: "chevron.down"
                    onClicked: studio.nextSearchMatch()
                }
                Plain {
                    objectName: "clearSearch"
                    visible: studio.search.searchQuery.length > 0
                    Layout.alignment: Qt.AlignVCenter
                    symbol: "xmark.circle.fill"
                    tint: TanuGlass.textMuted
                    onClicked: studio.clearSearch()
                }
            }
        }

        // Zoom.
        Row {
            visible: hasTab
            spacing: 3
            StudioGlassButton { objectName: "zoomOut"; symbol: "minus.magnifyingglass"; onClicked: studio.zoomOut() }
            TanuGlassButton {
                objectName: "zoomPercent"
                text: texts.percent(hasTab ? tab.zoomFactor : 1)
                font: TanuTextStyle.font("caption", true)
                leftPadding: 8
                rightPadding: 8
                implicitWidth: Math.max(38 + 16, implicitContentWidth + leftPadding + rightPadding)
                onClicked: studio.resetZoom()
            }
            StudioGlassButton { objectName: "zoomIn"; symbol: "plus.magnifyingglass"; onClicked: studio.zoomIn() }
        }

        // Reading themes; their tooltips follow the kit's language.
        Row {
            visible: hasTab
            spacing: 2
            Repeater {
                model: (studio.language, texts.readingThemes())
                StudioGlassButton {
                    required property var modelData
                    objectName: "theme-" + modelData.theme
                    symbol: modelData.icon
                    help: modelData.title
                    isActive: studio.readingTheme === modelData.theme
                    onClicked: studio.readingTheme = modelData.theme
                }
            }
        }

        // Credits, panels and language.
        Row {
            spacing: 8
            TanuCreditsHeaderPill {
                objectName: "creditsPill"
                anchors.verticalCenter: parent.verticalCenter
                store: creditsStore
                accentColor: StudioStyle.accent
                language: studio.language
            }
            StudioGlassButton {
                objectName: "sidebarToggle"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "sidebar.left"
                isActive: studio.isSidebarVisible
                onClicked: studio.isSidebarVisible = !studio.isSidebarVisible
            }
            StudioGlassButton {
                objectName: "inspectorToggle"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "sidebar.right"
                isActive: studio.isInspectorVisible
                onClicked: studio.isInspectorVisible = !studio.isInspectorVisible
            }
            TanuLanguageMenuButton {
                objectName: "languageMenu"
                anchors.verticalCenter: parent.verticalCenter
                language: studio.language
                onSelect: (language) => studio.setLanguage(language)
            }
        }
    }
}
