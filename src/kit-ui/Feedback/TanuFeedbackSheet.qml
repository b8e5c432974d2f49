import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import TanuKit

// The in-app feedback composer: kind, e-mail, name, title, details and up to
// five screenshots, sent through the feedback service; a receipt card after
// a successful send. `closable` shows the close button and the receipt's Done
// button, both emitting closed().
Item {
    id: root

    property string appName
    property string shortVersion
    property string buildNumber
    property string palette: "deepViolet"
    property string language: TanuLanguage.current
    property string baseUrl
    property bool closable: false
    readonly property alias uiState: sheetState
    signal closed()

    readonly property color accent: TanuFeedbackActions.accent(palette)
    readonly property TanuTexts i18n: TanuTexts { language: root.language }

    implicitWidth: 640
    implicitHeight: 760
    LayoutMirroring.enabled: TanuFeedbackActions.isRightToLeft(language)
    LayoutMirroring.childrenInherit: true

    TanuFeedbackSheetState {
        id: sheetState
        appName: root.appName
        shortVersion: root.shortVersion
        buildNumber: root.buildNumber
        language: root.language
        baseUrl: root.baseUrl
    }

    Shortcut {
        enabled: root.closable
        sequence: StandardKey.Cancel
        onActivated: root.closed()
    }

    TanuGroundBackground {
        objectName: "ground"
        anchors.fill: parent
        palette: root.palette
        atmosphere: "automatic"
        motion: "oceanDrift"
        intensity: 1
        showGrain: false
    }

    FileDialog {
        id: openPanel
        fileMode: FileDialog.OpenFiles
        nameFilters: ["Images (*.png *.jpg *.jpeg *.webp *.gif)"]
        onAccepted: sheetState.addFiles(selectedFiles)
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        ColumnLayout {
            x: 20
            y: 20
            width: scroller.availableWidth - 40
            spacing: 16

            // Header
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                TanuBrandMark {
                    Layout.alignment: Qt.AlignTop
                    size: 28
                    readonly property string identity: TanuFeedbackActions.identityFor(root.appName)
                    style: identity.length > 0 ? "app" : "currentApp"
                    app: identity
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                        text: i18n.t("We continuously improve our programs by listening to you",
                                     "Sizi dinleyerek programlarımızı sürekli geliştiriyoruz")
                        font: TanuTextStyle.sized(16, Font.Bold)
                        color: "white"
                    }
                    Text {
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                        text: i18n.t("Spotted a bug in " + root.appName + ", have a feature wish, or a new app idea? Share your email and an optional screenshot.",
                                     root.appName + " içinde bir hata mı gördünüz, özellik öneriniz ya da yeni bir program fikriniz mi var? E-postanız ve ekran görüntüsüyle bize yazın.")
                        font: TanuTextStyle.caption
                        color: TanuGlass.textSecondary
                    }
                }
                AbstractButton {
                    objectName: "closeButton"
                    visible: root.closable
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 20
                    implicitHeight: 20
                    focusPolicy: Qt.NoFocus
                    contentItem: TanuIcon { name: "xmark.circle.fill"; size: 18; color: TanuGlass.textSecondary }
                    onClicked: root.closed()
                }
            }

            // Receipt
            FeedbackGlassCard {
                objectName: "receiptCard"
                visible: sheetState.hasReceipt
                padding: 20
                spacing: 12
                RowLayout {
                    spacing: 8
                    TanuIcon { name: "checkmark.seal.fill"; size: 22; color: TanuGlass.success }
                    Text {
                        text: i18n.t("Thank you for sharing!", "Zaman ayırıp yazdığınız için teşekkürler!")
                        font: TanuTextStyle.headline
                        color: "white"
                    }
                }
                Text {
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: sheetState.receiptMessage
                    font: TanuTextStyle.callout
                    color: TanuGlass.textSecondary
                }
                RowLayout {
                    spacing: 10
                    Rectangle {
                        implicitWidth: chip.implicitWidth + 20
                        implicitHeight: chip.implicitHeight + 10
                        radius: 8
                        color: TanuGlass.surface2
                        Text {
                            id: chip
                            objectName: "referenceChip"
                            anchors.centerIn: parent
                            text: sheetState.referenceChipText
                            font: TanuFeedbackActions.font("caption", Font.Bold, true)
                            color: "white"
                        }
                    }
                    Text {
                        visible: sheetState.cameraCountText.length > 0
                        text: sheetState.cameraCountText
                        font: TanuTextStyle.caption
                        color: TanuGlass.textSecondary
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    FeedbackGlassButton {
                        objectName: "sendAnotherButton"
                        text: i18n.t("Send Another Note", "Yeni Bildirim Gönder")
                        onClicked: sheetState.sendAnother()
                    }
                    Item { Layout.fillWidth: true }
                    ProminentButton {
                        visible: root.closable
                        text: i18n.t("Done", "Tamam")
                        onClicked: root.closed()
                    }
                }
            }

            // Composer
            ColumnLayout {
                objectName: "composerForm"
                visible: !sheetState.hasReceipt
                Layout.fillWidth: true
                spacing: 14

                FeedbackGlassCard {
                    padding: 14
                    spacing: 10
                    Text {
                        text: i18n.t("What is this about?", "Konu türü")
                        font: TanuFeedbackActions.font("caption", Font.DemiBold)
                        color: TanuGlass.textSecondary
                    }
                    GridLayout {
                        Layout.fillWidth: true
                        columns: 2
                        rowSpacing: 8
                        columnSpacing: 8
                        Repeater {
                            model: TanuFeedbackActions.kinds
                            AbstractButton {
                                id: cell
                                objectName: "kind_" + modelData
                                readonly property bool selected: sheetState.kind === modelData
                                Layout.fillWidth: true
                                Layout.preferredWidth: 10
                                implicitHeight: cellRow.implicitHeight + 16
                                onClicked: sheetState.kind = modelData
                                background: Rectangle {
                                    radius: 10
                                    color: cell.selected ? TanuGlass.surface3 : TanuGlass.surface1
                                    border.width: 1
                                    border.color: cell.selected ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.85)
                                                                : TanuGlass.borderSubtle
                                }
                                contentItem: Item {
                                    implicitHeight: cellRow.implicitHeight
                                    RowLayout {
                                        id: cellRow
                                        anchors.fill: parent
                                        anchors.leftMargin: 10
                                        anchors.rightMargin: 10
                                        spacing: 8
                                        TanuIcon {
                                            name: TanuFeedbackActions.kindSymbol(modelData)
                                            size: 13
                                            color: cell.selected ? root.accent : TanuGlass.textSecondary
                                        }
                                        Text {
                                            Layout.fillWidth: true
                                            elide: Text.ElideRight
                                            text: TanuFeedbackActions.kindTitle(modelData, root.language)
                                            font: TanuFeedbackActions.font("caption", cell.selected ? Font.DemiBold : Font.Medium)
                                            color: "white"
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                FeedbackGlassCard {
                    padding: 14
                    spacing: 12
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        FieldBlock {
                            label: i18n.t("Your Email *", "E-posta Adresiniz *")
                            GlassTextField {
                                objectName: "emailField"
                                Layout.fillWidth: true
                                placeholderText: i18n.t("you@example.com", "siz@ornek.com")
                                text: sheetState.email
                                onTextEdited: sheetState.email = text
                            }
                        }
                        FieldBlock {
                            label: i18n.t("Name (optional)", "Adınız (opsiyonel)")
                            GlassTextField {
                                objectName: "nameField"
                                Layout.fillWidth: true
                                placeholderText: i18n.t("Optional", "Opsiyonel")
                                text: sheetState.senderName
                                onTextEdited: sheetState.senderName = text
                            }
                        }
                    }
                    FieldBlock {
                        label: i18n.t("Short Title *", "Kısa Başlık *")
                        GlassTextField {
                            objectName: "subjectField"
                            Layout.fillWidth: true
                            placeholderText: i18n.t("Summarize in one line…", "Konuyu tek cümlede özetleyin…")
                            text: sheetState.subject
                            onTextEdited: sheetState.subject = text
                        }
                    }
                    FieldBlock {
                        label: i18n.t("Details *", "Detaylar / Fikriniz *")
                        TextArea {
                            objectName: "messageField"
                            Layout.fillWidth: true
                            Layout.minimumHeight: 105
                            padding: 6
                            wrapMode: TextEdit.Wrap
                            font: TanuTextStyle.sized(13)
                            color: TanuGlass.textPrimary
                            text: sheetState.message
                            onTextChanged: if (text !== sheetState.message) sheetState.message = text
                            background: Rectangle {
                                radius: 8
                                color: TanuGlass.surface1
                                border.color: TanuGlass.borderSubtle
                                border.width: 1
                            }
                        }
                    }
                }

                FeedbackGlassCard {
                    padding: 14
                    spacing: 10
                    RowLayout {
                        Layout.fillWidth: true
                        TanuIcon { name: "photo.on.rectangle.angled"; size: 12; color: "white" }
                        Text {
                            text: i18n.t("Screenshots (optional, up to 5)", "Ekran Görüntüleri (opsiyonel, en fazla 5)")
                            font: TanuFeedbackActions.font("caption", Font.DemiBold)
                            color: "white"
                        }
                        Item { Layout.fillWidth: true }
                        FeedbackGlassButton {
                            objectName: "pasteButton"
                            symbol: "doc.on.clipboard"
                            text: i18n.t("Paste Clipboard", "Panodan Yapıştır")
                            onClicked: sheetState.pasteFromClipboard()
                        }
                        FeedbackGlassButton {
                            objectName: "chooseButton"
                            symbol: "plus.circle"
                            text: i18n.t("Choose Image…", "Görsel Seç…")
                            onClicked: { sheetState.beginChoosingFiles(); openPanel.open() }
                        }
                    }
                    Text {
                        objectName: "statusHint"
                        visible: sheetState.hasStatusHint
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                        text: sheetState.statusHint
                        font: TanuTextStyle.caption2
                        color: TanuGlass.textSecondary
                    }
                    Flickable {
                        visible: sheetState.screenshotCount > 0
                        Layout.fillWidth: true
                        implicitHeight: thumbs.implicitHeight
                        contentWidth: thumbs.implicitWidth
                        clip: true
                        Row {
                            id: thumbs
                            spacing: 10
                            Repeater {
                                model: sheetState.screenshots
                                Rectangle {
                                    width: 124
                                    height: thumbColumn.implicitHeight + 12
                                    radius: 10
                                    color: TanuGlass.surface1
                                    Column {
                                        id: thumbColumn
                                        x: 6
                                        y: 6
                                        width: 112
                                        spacing: 4
                                        Item {
                                            width: 112
                                            height: 68
                                            visible: picture.status === Image.Ready
                                            Rectangle {
                                                id: mask
                                                anchors.fill: parent
                                                radius: 8
                                                clip: true
                                                color: "transparent"
                                                Image {
                                                    id: picture
                                                    anchors.fill: parent
                                                    source: modelData.source
                                                    fillMode: Image.PreserveAspectCrop
                                                }
                                            }
                                        }
                                        Row {
                                            width: 112
                                            spacing: 4
                                            Text {
                                                width: 112 - 4 - removeButton.width
                                                text: modelData.sizeText
                                                font: TanuFeedbackActions.font("caption2", Font.Normal, true)
                                                color: TanuGlass.textMuted
                                            }
                                            AbstractButton {
                                                id: removeButton
                                                objectName: "remove_" + index
                                                width: 14
                                                height: 14
                                                contentItem: TanuIcon { name: "xmark.circle.fill"; size: 12; color: TanuGlass.danger }
                                                onClicked: sheetState.removeScreenshot(modelData.id)
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                Rectangle {
                    objectName: "errorBanner"
                    visible: sheetState.hasError
                    Layout.fillWidth: true
                    implicitHeight: bannerRow.implicitHeight + 20
                    radius: 10
                    color: Qt.rgba(TanuGlass.danger.r, TanuGlass.danger.g, TanuGlass.danger.b, 0.22)
                    RowLayout {
                        id: bannerRow
                        x: 10
                        y: 10
                        width: parent.width - 20
                        spacing: 8
                        TanuIcon { name: "exclamationmark.triangle.fill"; size: 12; color: TanuGlass.warning }
                        Text {
                            objectName: "errorText"
                            Layout.fillWidth: true
                            wrapMode: Text.WordWrap
                            text: sheetState.errorMessage
                            font: TanuTextStyle.caption
                            color: "white"
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    FeedbackGlassButton {
                        objectName: "openInBrowserButton"
                        symbol: "safari"
                        text: i18n.t("Open in Browser", "Tarayıcıda Aç")
                        onClicked: sheetState.openInBrowser()
                    }
                    Item { Layout.fillWidth: true }
                    Text {
                        text: sheetState.footerText
                        font: TanuFeedbackActions.font("caption2", Font.Normal, true)
                        color: TanuGlass.textMuted
                    }
                    ProminentButton {
                        objectName: "sendButton"
                        enabled: !sheetState.isSubmitting
                        busy: sheetState.isSubmitting
                        text: sheetState.isSubmitting ? i18n.t("Sending…", "Gönderiliyor…")
                                                      : i18n.t("Send Feedback", "Geri Bildirimi Gönder")
                        onClicked: sheetState.submitFeedback()
                    }
                }
            }
            Item { implicitHeight: 4 }
        }
    }

    component FieldBlock: ColumnLayout {
        property string label
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: 4
        Text {
            text: parent.label
            font: TanuFeedbackActions.font("caption", Font.DemiBold)
            color: TanuGlass.textSecondary
        }
    }

    component GlassTextField: TanuGlassTextField {
        font: TanuTextStyle.body
    }

    component ProminentButton: AbstractButton {
        id: prominent
        property bool busy: false
        implicitWidth: prominentRow.implicitWidth + 28
        implicitHeight: prominentRow.implicitHeight + 14
        opacity: enabled ? 1 : 0.6
        background: Rectangle {
            radius: 7
            color: prominent.down ? Qt.darker(root.accent, 1.2) : root.accent
        }
        contentItem: Item {
            implicitWidth: prominentRow.implicitWidth
            implicitHeight: prominentRow.implicitHeight
            Row {
                id: prominentRow
                anchors.centerIn: parent
                spacing: 6
                Item {
                    objectName: "progressIndicator"
                    visible: prominent.busy
                    width: 14
                    height: 14
                    anchors.verticalCenter: parent.verticalCenter
                    Rectangle {
                        anchors.fill: parent
                        radius: 7
                        color: "transparent"
                        border.color: "white"
                        border.width: 2
                        opacity: 0.35
                    }
                    Rectangle { x: 5; y: 0; width: 4; height: 4; radius: 2; color: "white" }
                    RotationAnimator on rotation {
                        running: prominent.busy
                        loops: Animation.Infinite
                        from: 0
                        to: 360
                        duration: 900
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: prominent.text
                    font: TanuFeedbackActions.font("callout", Font.DemiBold)
                    color: "white"
                }
            }
        }
    }
}
