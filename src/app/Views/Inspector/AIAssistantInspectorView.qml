import QtQuick
import QtQuick.Controls
import QtQuick.Window
import TanuKit
import TanuStudio

// The assistant pane: provider and model with Configure, the one-click
// presets, the tab's conversation, the busy row and the question field; and
// the AI settings sheet.
Item {
    id: root

    readonly property AIAssistantInspectorState pane: AIAssistantInspectorState { model: studio }
    property color accent: InspectorPanes.accent
    // The settings card's account and catalog stores: the program's own
    // unless the host hands others in.
    property var creditsStore: undefined
    property var catalogStore: undefined

    implicitWidth: 320
    implicitHeight: stack.implicitHeight

    Column {
        id: stack
        width: root.width
        spacing: 12

        TanuGlassCard {
            width: stack.width
            padding: 12
            cornerRadius: 12
            Column {
                width: parent.width
                spacing: 8
                Item {
                    width: parent.width
                    height: configure.implicitHeight
                    PaneTitle { text: pane.headerText; icon: "sparkles"; anchors.verticalCenter: parent.verticalCenter }
                    TanuGlassButton {
                        id: configure
                        objectName: "configureButton"
                        anchors.right: parent.right
                        text: pane.configureText
                        font: TanuTextStyle.sized(10, Font.Medium)
                        isActive: studio.assistant.showAIProviderConfig
                        ToolTip.visible: hovered
                        ToolTip.text: pane.configureHelp
                        onClicked: pane.openSettings()
                        contentItem: PaneButtonLabel { control: configure; icon: "slider.horizontal.3" }
                    }
                }
                AbstractButton {
                    id: statusRow
                    objectName: "providerRow"
                    width: parent.width
                    implicitHeight: statusContent.implicitHeight + 14
                    onClicked: pane.openSettings()
                    background: Rectangle {
                        radius: 8
                        color: TanuGlass.surface1
                        border.color: TanuGlass.borderSubtle
                    }
                    contentItem: Item {
                        Row {
                            id: statusContent
                            x: 9
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 7
                            TanuIcon { name: pane.providerIcon; size: 12; color: root.accent; anchors.verticalCenter: parent.verticalCenter }
                            Column {
                                spacing: 1
                                Text {
                                    objectName: "providerName"
                                    text: pane.providerName
                                    width: Math.min(implicitWidth, statusRow.width - 50)
                                    elide: Text.ElideRight
                                    font: TanuTextStyle.sized(10, Font.DemiBold)
                                    color: TanuGlass.textPrimary
                                }
                                Text {
                                    objectName: "modelName"
                                    text: pane.modelName
                                    width: Math.min(implicitWidth, statusRow.width - 50)
                                    elide: Text.ElideRight
                                    font.family: "DejaVu Sans Mono"
                                    font.pixelSize: 10
                                    color: TanuGlass.textSecondary
                                }
                            }
                        }
                        TanuIcon {
                            name: "chevron.right"
                            size: 10
                            color: TanuGlass.textMuted
                            anchors.right: parent.right
                            anchors.rightMargin: 9
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
        }

        Column {
            width: stack.width
            spacing: 6
            Repeater {
                model: pane.presets
                TanuGlassButton {
                    id: presetButton
                    required property var modelData
                    objectName: "preset-" + modelData.id
                    width: stack.width
                    text: modelData.title
                    enabled: pane.presetsEnabled
                    onClicked: pane.runPreset(modelData.id)
                    contentItem: PaneButtonLabel {
                        control: presetButton
                        icon: presetButton.modelData.icon
                        iconColor: root.accent
                        centered: false
                        trailingIcon: "arrow.up.right"
                    }
                }
            }
        }

        TanuGlassCard {
            objectName: "emptyHint"
            visible: !pane.hasMessages
            width: stack.width
            padding: 12
            cornerRadius: 10
            Text {
                width: parent.width
                text: pane.emptyHint
                wrapMode: Text.WordWrap
                font: TanuTextStyle.caption
                color: TanuGlass.textSecondary
            }
        }

        Column {
            objectName: "conversation"
            visible: pane.hasMessages
            width: stack.width
            spacing: 8
            Repeater {
                model: pane.messages
                Rectangle {
                    id: bubble
                    required property var modelData
                    required property int index
                    objectName: "bubble-" + index
                    readonly property bool isError: modelData.role === "error"
                    width: stack.width
                    height: bubbleColumn.implicitHeight + 20
                    radius: 10
                    color: modelData.role === "user" ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.18)
                         : isError ? Qt.rgba(TanuGlass.danger.r, TanuGlass.danger.g, TanuGlass.danger.b, 0.14)
                         : TanuGlass.surface2
                    border.color: TanuGlass.borderSubtle
                    Column {
                        id: bubbleColumn
                        x: 10
                        y: 10
                        width: parent.width - 20
                        spacing: 6
                        TextEdit {
                            width: parent.width
                            readOnly: true
                            selectByMouse: true
                            text: bubble.modelData.text
                            wrapMode: TextEdit.Wrap
                            font: TanuTextStyle.caption
                            color: bubble.isError ? TanuGlass.danger : TanuGlass.textPrimary
                            selectionColor: Qt.rgba(1, 1, 1, 0.28)
                        }
                        Row {
                            visible: bubble.modelData.showsActions
                            spacing: 8
                            AbstractButton {
                                objectName: "copy-" + bubble.index
                                implicitWidth: copyLabel.implicitWidth
                                implicitHeight: copyLabel.implicitHeight + 2
                                onClicked: pane.copyMessage(bubble.modelData.text)
                                contentItem: Text { id: copyLabel; text: pane.copyText; font: TanuTextStyle.sized(10, Font.Medium); color: TanuGlass.textSecondary }
                            }
                            AbstractButton {
                                objectName: "export-" + bubble.index
                                visible: bubble.modelData.showsExport
                                implicitWidth: exportRow.implicitWidth
                                implicitHeight: exportRow.implicitHeight + 2
                                onClicked: pane.exportCSV(bubble.modelData.text)
                                contentItem: Row {
                                    id: exportRow
                                    spacing: 4
                                    TanuIcon { name: "square.and.arrow.down"; size: 10; color: root.accent }
                                    Text { text: pane.exportText; font: TanuTextStyle.sized(10, Font.DemiBold); color: root.accent }
                                }
                            }
                        }
                    }
                }
            }
        }

        Row {
            objectName: "busyRow"
            visible: pane.isAIBusy
            spacing: 8
            topPadding: 4
            bottomPadding: 4
            BusyIndicator {
                implicitWidth: 16
                implicitHeight: 16
                running: parent.visible
                anchors.verticalCenter: parent.verticalCenter
            }
            Text { text: pane.busyText; font: TanuTextStyle.caption; color: TanuGlass.textSecondary; anchors.verticalCenter: parent.verticalCenter }
        }

        Row {
            width: stack.width
            spacing: 6
            TanuGlassTextField {
                id: question
                objectName: "questionField"
                width: parent.width - send.width - 6
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: pane.questionPlaceholder
                text: studio.assistant.aiQuestionInput
                onTextEdited: studio.assistant.aiQuestionInput = text
                onAccepted: pane.send()
            }
            TanuPrimaryButton {
                id: send
                objectName: "sendButton"
                anchors.verticalCenter: parent.verticalCenter
                enabled: pane.sendEnabled
                onClicked: pane.send()
                contentItem: Item {
                    implicitWidth: 14
                    implicitHeight: 16
                    TanuIcon { anchors.centerIn: parent; name: "paperplane.fill"; size: 13; color: Qt.rgba(0, 0, 0, 0.9) }
                }
            }
        }
    }

    // The AI settings sheet.
    Popup {
        id: settings
        objectName: "aiSettingsSheet"
        // Over the whole window, not the pane.
        parent: root.Window.window ? root.Window.window.contentItem : root
        anchors.centerIn: parent
        width: Math.max(680, implicitWidth)
        height: Math.max(580, implicitHeight)
        modal: true
        padding: 0
        focus: true
        closePolicy: Popup.CloseOnEscape
        // Opened and closed by the model's flag; Escape and Done clear it.
        readonly property bool requested: studio.assistant.showAIProviderConfig
        // Deferred, so that a window exists to open in.
        onRequestedChanged: Qt.callLater(follow)
        Component.onCompleted: Qt.callLater(follow)
        onParentChanged: Qt.callLater(follow)
        function follow() {
            if (requested && !opened && root.Window.window)
                open()
            else if (!requested && visible)
                close()
        }
        onOpened: Qt.callLater(pane.settingsShown)
        onClosed: if (studio.assistant.showAIProviderConfig) Qt.callLater(pane.closeSettings)
        background: TanuGroundBackground { palette: "deepAmber" }
        contentItem: Column {
            Item {
                width: settings.width
                height: sheetTitleRow.implicitHeight + 28
                Row {
                    id: sheetTitleRow
                    x: 18
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    TanuBrandMark { size: 22; style: "currentApp"; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "aiSheetTitle"
                        text: pane.sheetTitle
                        font: TanuTextStyle.sized(15, Font.Bold)
                        color: TanuGlass.textPrimary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                TanuGlassButton {
                    objectName: "aiSheetDone"
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    text: pane.doneText
                    onClicked: pane.closeSettings()
                }
            }
            Rectangle { width: settings.width; height: 1; color: TanuGlass.borderSubtle }
            ScrollView {
                width: settings.width
                height: settings.height - y
                contentWidth: availableWidth
                contentHeight: cardLoader.height + 36
                Loader {
                    id: cardLoader
                    objectName: "aiSettingsCardLoader"
                    x: 18
                    y: 18
                    width: settings.width - 36
                    active: settings.visible
                    sourceComponent: TanuAIUnifiedSettingsCard {
                        objectName: "aiSettingsCard"
                        creditsStore: root.creditsStore !== undefined ? root.creditsStore : TanuSharedStores.credits
                        catalogStore: root.catalogStore !== undefined ? root.catalogStore : TanuSharedStores.catalog
                        provider: studio.assistant.aiProvider
                        endpointURL: studio.assistant.aiEndpointURL
                        model: studio.assistant.aiModel
                        hasSavedAPIKey: studio.assistant.hasSavedAIKey
                        saveAPIKey: function(key) { return studio.saveAIKeyText(key) }
                        clearAPIKey: function() { studio.clearAIKey(); return true }
                        accentColor: root.accent
                        language: studio.language
                        onConfigEdited: (p, e, m) => studio.updateAIConfigText(p, e, m)
                    }
                }
            }
        }
    }
}
