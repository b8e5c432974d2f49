import QtQuick
import QtQuick.Controls
import TanuKit
import TanuStudio

// The edit pane: edit mode and the tool grid, the properties of the tool or
// of the selected item, the pending edits, page insertion, page stamps and
// the document's metadata, six glass cards one above the other.
Item {
    id: pane

    property color accent: InspectorPanes.accent
    readonly property font captionBold: TanuTextStyle.sized(10, Font.DemiBold)
    readonly property TanuTexts i18n: TanuTexts { language: studio.language }

    implicitWidth: 324
    implicitHeight: cards.implicitHeight

    EditInspectorState {
        id: edit
        model: studio
    }

    component Card: TanuGlassCard {
        width: pane.width
        padding: 12
        cornerRadius: 12
    }
    component Caption2: Text {
        font: TanuTextStyle.caption2
        color: TanuGlass.textSecondary
    }
    component IconButton: Item {
        id: iconButton
        property string iconName
        property color tint: TanuGlass.textPrimary
        property string help
        signal clicked()
        implicitWidth: 18
        implicitHeight: 18
        opacity: enabled ? 1 : 0.45
        TanuIcon { anchors.centerIn: parent; name: iconButton.iconName; size: 13; color: iconButton.tint }
        MouseArea {
            id: iconArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: iconButton.clicked()
        }
        ToolTip.visible: help.length > 0 && iconArea.containsMouse
        ToolTip.text: help
    }
    component LabelButton: TanuGlassButton {
        id: labelButton
        property string iconName
        contentItem: Item {
            implicitWidth: labelRow.implicitWidth
            implicitHeight: labelRow.implicitHeight
            Row {
                id: labelRow
                anchors.centerIn: parent
                spacing: 6
                TanuIcon { anchors.verticalCenter: parent.verticalCenter; name: labelButton.iconName; size: 13; color: TanuGlass.textPrimary }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: labelButton.text
                    font: labelButton.font
                    color: TanuGlass.textPrimary
                }
            }
        }
    }

    Column {
        id: cards
        width: pane.width
        spacing: 12

        // 1. Edit mode and the tool grid.
        Card {
            Column {
                width: parent.width
                spacing: 10
                Item {
                    width: parent.width
                    height: editModeButton.implicitHeight
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        TanuIcon { anchors.verticalCenter: parent.verticalCenter; name: "pencil.and.outline"; size: 14; color: TanuGlass.textPrimary }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: i18n.t("PDF Vector Editor", "PDF Vektör Düzenleyici")
                            font: TanuTextStyle.sized(11, Font.DemiBold)
                            color: TanuGlass.textPrimary
                        }
                    }
                    TanuGlassButton {
                        id: editModeButton
                        objectName: "editModeButton"
                        anchors.right: parent.right
                        text: edit.editModeCaption
                        font: pane.captionBold
                        isActive: studio.editing.isEditMode
                        enabled: !edit.isLocked
                        onClicked: studio.toggleEditMode()
                    }
                }
                Grid {
                    id: toolGrid
                    width: parent.width
                    columns: 4
                    columnSpacing: 6
                    rowSpacing: 6
                    Repeater {
                        model: edit.tools
                        delegate: Rectangle {
                            id: cell
                            required property var modelData
                            objectName: "toolCell_" + modelData.id
                            readonly property color ink: modelData.selected ? "black" : TanuGlass.textPrimary
                            width: (toolGrid.width - 3 * toolGrid.columnSpacing) / 4
                            height: cellColumn.implicitHeight + 14
                            radius: 8
                            color: modelData.selected ? pane.accent : TanuGlass.surface2
                            border.width: 1
                            border.color: modelData.selected ? pane.accent : TanuGlass.borderSubtle
                            enabled: !edit.isLocked
                            opacity: enabled ? 1 : 0.45
                            Column {
                                id: cellColumn
                                anchors.centerIn: parent
                                width: parent.width
                                spacing: 3
                                TanuIcon { anchors.horizontalCenter: parent.horizontalCenter; name: cell.modelData.iconName; size: 13; color: cell.ink }
                                Text {
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    text: cell.modelData.title
                                    font: TanuTextStyle.sized(9.5, Font.Medium)
                                    color: cell.ink
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                }
                            }
                            MouseArea { anchors.fill: parent; onClicked: edit.selectTool(cell.modelData.id) }
                        }
                    }
                }
                Caption2 {
                    objectName: "toolHint"
                    width: parent.width
                    text: edit.hint
                    wrapMode: Text.Wrap
                }
            }
        }

        // 2. Tool properties.
        Card {
            objectName: "toolPropertiesCard"
            Column {
                width: parent.width
                spacing: 10
                Item {
                    width: parent.width
                    height: Math.max(propertiesTitle.implicitHeight, 18)
                    Text {
                        id: propertiesTitle
                        objectName: "propertiesTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: edit.propertiesTitle
                        font: pane.captionBold
                        color: TanuGlass.textPrimary
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        visible: edit.hasSelection
                        IconButton {
                            objectName: "duplicateSelected"
                            iconName: "plus.square.on.square"
                            tint: pane.accent
                            help: i18n.t("Duplicate selected", "Seçili öğeyi çoğalt")
                            onClicked: studio.duplicateSelectedEdit()
                        }
                        IconButton {
                            objectName: "deleteSelected"
                            iconName: "trash"
                            tint: TanuGlass.danger
                            help: i18n.t("Delete selected (⌫)", "Seçili öğeyi sil (⌫)")
                            onClicked: studio.deleteSelectedEdit()
                        }
                    }
                }

                // Content text.
                Column {
                    visible: edit.showsContentText
                    width: parent.width
                    spacing: 4
                    Caption2 { objectName: "contentLabel"; text: edit.contentLabel }
                    TextArea {
                        id: contentField
                        objectName: "contentText"
                        width: parent.width
                        height: Math.min(Math.max(contentHeight, 2 * fontMetrics.lineSpacing), 4 * fontMetrics.lineSpacing) + topPadding + bottomPadding
                        padding: 7
                        wrapMode: TextEdit.Wrap
                        font: TanuTextStyle.caption
                        color: TanuGlass.textPrimary
                        placeholderText: i18n.t("Type text to place on PDF…", "PDF'e eklenecek metni yazın…")
                        placeholderTextColor: TanuGlass.textMuted
                        text: studio.editing.editTextInput
                        onTextChanged: if (text !== studio.editing.editTextInput) edit.setContentText(text)
                        background: Rectangle {
                            radius: 7
                            color: TanuGlass.surface2
                            border.width: 1
                            border.color: TanuGlass.borderSubtle
                        }
                        FontMetrics { id: fontMetrics; font: contentField.font }
                    }
                }

                // Font row and size.
                Column {
                    visible: edit.showsFont
                    width: parent.width
                    spacing: 8
                    Item {
                        width: parent.width
                        height: 24
                        Row {
                            spacing: 6
                            anchors.verticalCenter: parent.verticalCenter
                            ComboBox {
                                id: fontPicker
                                objectName: "fontPicker"
                                width: 96
                                height: 22
                                font: TanuTextStyle.caption
                                model: edit.fontOptions()
                                textRole: "title"
                                currentIndex: edit.fontIndex
                                onActivated: function(index) { edit.setFontName(model[index].fontName) }
                                background: Rectangle { radius: 6; color: TanuGlass.surface2; border.width: 1; border.color: TanuGlass.borderSubtle }
                                indicator: TanuIcon {
                                    name: "chevron.up.chevron.down"
                                    size: 12
                                    color: TanuGlass.textSecondary
                                    x: fontPicker.width - width - 4
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                contentItem: Text {
                                    leftPadding: 6
                                    text: fontPicker.displayText
                                    font: fontPicker.font
                                    color: TanuGlass.textPrimary
                                    verticalAlignment: Text.AlignVCenter
                                }
                            }
                            TanuGlassButton {
                                objectName: "boldButton"
                                width: 24; height: 22
                                leftPadding: 0; rightPadding: 0; topPadding: 0; bottomPadding: 0
                                text: "B"
                                font: pane.captionBold
                                isActive: studio.editing.editIsBold
                                onClicked: edit.toggleBold()
                            }
                            TanuGlassButton {
                                objectName: "italicButton"
                                width: 24; height: 22
                                leftPadding: 0; rightPadding: 0; topPadding: 0; bottomPadding: 0
                                text: "I"
                                font.pixelSize: 10
                                font.italic: true
                                isActive: studio.editing.editIsItalic
                                onClicked: edit.toggleItalic()
                            }
                        }
                        Text {
                            objectName: "fontSizeLabel"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: edit.fontSizeLabel
                            font: TanuTextStyle.font("caption", true)
                            color: TanuGlass.textSecondary
                        }
                    }
                    PaneSlider {
                        objectName: "fontSizeSlider"
                        width: parent.width
                        from: 8; to: 56; stepSize: 1
                        value: studio.editing.editFontSize
                        onMoved: edit.setFontSize(value)
                    }
                }

                // Highlight colours.
                Item {
                    visible: edit.showsHighlightColors
                    width: parent.width
                    height: 22
                    Caption2 { anchors.verticalCenter: parent.verticalCenter; text: i18n.t("Highlight Color", "Vurgu Rengi") }
                    Row {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Repeater {
                            model: edit.highlightSwatches
                            delegate: Rectangle {
                                required property var modelData
                                required property int index
                                objectName: "highlightSwatch_" + index
                                width: 20; height: 20; radius: 10
                                color: modelData.color
                                border.width: modelData.selected ? 2.2 : 1
                                border.color: modelData.selected ? "white" : Qt.rgba(0, 0, 0, 0.35)
                                MouseArea { anchors.fill: parent; onClicked: edit.chooseHighlightColor(index) }
                            }
                        }
                    }
                }

                // Stroke colours.
                Item {
                    visible: edit.showsStrokeColors
                    width: parent.width
                    height: 20
                    Caption2 { anchors.verticalCenter: parent.verticalCenter; text: i18n.t("Color", "Renk") }
                    Row {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 7
                        Repeater {
                            model: edit.strokeSwatches
                            delegate: Rectangle {
                                required property var modelData
                                required property int index
                                objectName: "strokeSwatch_" + index
                                width: 18; height: 18; radius: 9
                                color: modelData.color
                                border.width: modelData.selected ? 2.2 : 1
                                border.color: modelData.selected ? pane.accent : Qt.rgba(1, 1, 1, 0.3)
                                MouseArea { anchors.fill: parent; onClicked: edit.chooseStrokeColor(index) }
                            }
                        }
                    }
                }

                // Stroke width.
                Column {
                    visible: edit.showsStrokeWidth
                    width: parent.width
                    spacing: 6
                    Item {
                        width: parent.width
                        height: widthLabel.implicitHeight
                        Caption2 { text: i18n.t("Stroke Width", "Çizgi Kalınlığı") }
                        Text {
                            id: widthLabel
                            objectName: "lineWidthLabel"
                            anchors.right: parent.right
                            text: edit.lineWidthLabel
                            font: TanuTextStyle.font("caption2", true)
                            color: TanuGlass.textPrimary
                        }
                    }
                    PaneSlider {
                        objectName: "lineWidthSlider"
                        width: parent.width
                        from: 1; to: 10; stepSize: 0.5
                        value: studio.editing.editLineWidth
                        onMoved: edit.setLineWidth(value)
                    }
                }

                PaneSwitch {
                    objectName: "fillSwitch"
                    visible: edit.showsFill
                    text: i18n.t("Background Fill", "Arka Plan Dolgusu")
                    checked: studio.editing.editUseFill
                    onToggled: edit.setUseFill(checked)
                }

                // Stamps.
                Column {
                    visible: edit.showsStamp
                    width: parent.width
                    spacing: 10
                    Grid {
                        id: presetGrid
                        width: parent.width
                        columns: 2
                        columnSpacing: 8
                        rowSpacing: 6
                        Repeater {
                            model: edit.stampPresets
                            delegate: Rectangle {
                                id: presetCell
                                required property var modelData
                                objectName: "stampPreset_" + modelData.id
                                width: (presetGrid.width - presetGrid.columnSpacing) / 2
                                height: presetText.implicitHeight + 10
                                radius: 6
                                color: modelData.selected ? modelData.color : TanuGlass.surface2
                                Text {
                                    id: presetText
                                    anchors.centerIn: parent
                                    width: parent.width - 8
                                    horizontalAlignment: Text.AlignHCenter
                                    text: presetCell.modelData.text
                                    font: TanuTextStyle.sized(10, Font.Bold)
                                    color: presetCell.modelData.selected ? "white" : presetCell.modelData.color
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                }
                                MouseArea { anchors.fill: parent; onClicked: edit.chooseStampPreset(presetCell.modelData.id) }
                            }
                        }
                    }
                    PaneTextField {
                        objectName: "customStampText"
                        visible: edit.showsCustomStampText
                        width: parent.width
                        placeholderText: i18n.t("Custom stamp label…", "Özel damga metni…")
                        text: studio.editing.editStampCustomText
                        onTextEdited: studio.editing.editStampCustomText = text
                    }
                    PaneSwitch {
                        objectName: "includeDateSwitch"
                        text: i18n.t("Include Today's Date", "Bugünün Tarihini Ekle")
                        checked: studio.editing.editStampIncludeDate
                        onToggled: edit.setIncludeDate(checked)
                    }
                }

                // Image.
                Column {
                    visible: edit.showsImage
                    width: parent.width
                    spacing: 8
                    LabelButton {
                        objectName: "imageButton"
                        width: parent.width
                        iconName: "photo.badge.plus"
                        text: edit.imageButtonText
                        onClicked: studio.pickImageForEdit()
                    }
                    Rectangle {
                        objectName: "imagePreview"
                        visible: edit.imagePreviewSource.length > 0
                        width: parent.width
                        height: Math.min(72, preview.paintedHeight) + 12
                        radius: 8
                        color: Qt.rgba(1, 1, 1, 0.92)
                        Image {
                            id: preview
                            x: 6; y: 6
                            width: parent.width - 12
                            height: 72
                            fillMode: Image.PreserveAspectFit
                            source: edit.imagePreviewSource
                        }
                    }
                }

                SignatureDrawingPadView {
                    objectName: "signaturePad"
                    visible: edit.showsSignaturePad
                    width: parent.width
                }
            }
        }

        // 3. Pending edits.
        Card {
            objectName: "pendingEditsCard"
            Column {
                width: parent.width
                spacing: 10
                Item {
                    width: parent.width
                    height: 26
                    Text {
                        objectName: "pendingTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: edit.pendingTitle
                        font: pane.captionBold
                        color: edit.hasPendingEdits ? pane.accent : TanuGlass.textSecondary
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        LabelButton {
                            id: undoButton
                            objectName: "undoButton"
                            iconName: "arrow.uturn.backward"
                            leftPadding: 7; rightPadding: 7
                            enabled: edit.canUndo
                            onClicked: studio.undoEdit()
                            ToolTip.visible: hovered
                            ToolTip.text: i18n.t("Undo (Ctrl+Z)", "Geri Al (Ctrl+Z)")
                        }
                        LabelButton {
                            objectName: "redoButton"
                            iconName: "arrow.uturn.forward"
                            leftPadding: 7; rightPadding: 7
                            enabled: edit.canRedo
                            onClicked: studio.redoEdit()
                            ToolTip.visible: hovered
                            ToolTip.text: i18n.t("Redo (Ctrl+Shift+Z)", "İleri Al (Ctrl+Shift+Z)")
                        }
                        Text {
                            objectName: "clearPending"
                            visible: edit.hasPendingEdits
                            anchors.verticalCenter: parent.verticalCenter
                            text: i18n.t("Clear", "Temizle")
                            font: TanuTextStyle.caption2
                            color: TanuGlass.danger
                            MouseArea { anchors.fill: parent; anchors.margins: -3; onClicked: studio.clearPendingEdits() }
                        }
                    }
                }
                Column {
                    visible: edit.hasPendingEdits
                    width: parent.width
                    spacing: 4
                    Repeater {
                        model: edit.pendingRows
                        delegate: Rectangle {
                            id: row
                            required property var modelData
                            required property int index
                            objectName: "pendingRow_" + index
                            width: parent.width
                            height: rowContent.height + 10
                            radius: 7
                            color: modelData.selected ? TanuGlass.surface3 : TanuGlass.surface2
                            border.width: 1
                            border.color: modelData.selected ? Qt.rgba(pane.accent.r, pane.accent.g, pane.accent.b, 0.8) : "transparent"
                            MouseArea { anchors.fill: parent; onClicked: edit.activateRow(row.modelData.id) }
                            Item {
                                id: rowContent
                                x: 8
                                width: parent.width - 16
                                height: Math.max(badge.height, rowLabel.implicitHeight)
                                anchors.verticalCenter: parent.verticalCenter
                                Rectangle {
                                    id: badge
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: badgeText.implicitWidth + 10
                                    height: badgeText.implicitHeight + 4
                                    radius: height / 2
                                    color: Qt.rgba(pane.accent.r, pane.accent.g, pane.accent.b, 0.14)
                                    Text {
                                        id: badgeText
                                        objectName: "pendingBadge_" + row.index
                                        anchors.centerIn: parent
                                        text: row.modelData.badge
                                        font: TanuTextStyle.sized(9.5, Font.Bold)
                                        color: pane.accent
                                    }
                                }
                                Text {
                                    id: rowLabel
                                    objectName: "pendingLabel_" + row.index
                                    anchors.left: badge.right
                                    anchors.leftMargin: 6
                                    anchors.right: removeButton.left
                                    anchors.rightMargin: 6
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: row.modelData.label
                                    font: TanuTextStyle.caption
                                    color: TanuGlass.textPrimary
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                }
                                IconButton {
                                    id: removeButton
                                    objectName: "pendingRemove_" + row.index
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    iconName: "xmark.circle.fill"
                                    tint: TanuGlass.textMuted
                                    onClicked: studio.deleteEditItemByID(row.modelData.id)
                                }
                            }
                        }
                    }
                }
                TanuPrimaryButton {
                    id: applyButton
                    objectName: "applyEditsButton"
                    width: parent.width
                    text: i18n.t("Apply Vector Edits to PDF", "Vektör Düzenlemeleri PDF'e İşle")
                    enabled: edit.canApplyEdits
                    onClicked: studio.commitPendingEdits()
                    contentItem: Item {
                        implicitHeight: applyRow.implicitHeight
                        Row {
                            id: applyRow
                            anchors.centerIn: parent
                            spacing: 6
                            BusyIndicator {
                                objectName: "applySpinner"
                                visible: studio.jobs.isBusy
                                running: visible
                                width: 14; height: 14
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            TanuIcon {
                                visible: !studio.jobs.isBusy
                                anchors.verticalCenter: parent.verticalCenter
                                name: "checkmark.seal.fill"
                                size: 14
                                color: Qt.rgba(0, 0, 0, 0.9)
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: applyButton.text
                                font: applyButton.font
                                color: Qt.rgba(0, 0, 0, 0.9)
                            }
                        }
                    }
                }
                Rectangle {
                    visible: edit.lastEditStatus.length > 0
                    width: parent.width
                    height: statusText.implicitHeight + 10
                    radius: 7
                    color: Qt.rgba(TanuGlass.success.r, TanuGlass.success.g, TanuGlass.success.b, 0.12)
                    Text {
                        id: statusText
                        objectName: "lastEditStatus"
                        x: 8
                        width: parent.width - 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: edit.lastEditStatus
                        font: TanuTextStyle.caption2
                        color: TanuGlass.success
                        wrapMode: Text.Wrap
                    }
                }
            }
        }

        // 4. Page creation.
        Card {
            Column {
                width: parent.width
                spacing: 9
                Row {
                    spacing: 6
                    TanuIcon { anchors.verticalCenter: parent.verticalCenter; name: "doc.badge.plus"; size: 13; color: TanuGlass.textPrimary }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: i18n.t("Insert & Duplicate Pages", "Sayfa Ekle & Çoğalt")
                        font: pane.captionBold
                        color: TanuGlass.textPrimary
                    }
                }
                ComboBox {
                    id: sizePicker
                    objectName: "blankPageSizePicker"
                    width: parent.width
                    height: 24
                    font: TanuTextStyle.caption
                    model: edit.blankPageSizes
                    textRole: "title"
                    currentIndex: edit.blankPageSizeIndex
                    onActivated: function(index) { edit.setBlankPageSize(index) }
                    Accessible.name: i18n.t("Size", "Boyut")
                    background: Rectangle { radius: 6; color: TanuGlass.surface2; border.width: 1; border.color: TanuGlass.borderSubtle }
                    indicator: TanuIcon {
                        name: "chevron.up.chevron.down"
                        size: 12
                        color: TanuGlass.textSecondary
                        x: sizePicker.width - width - 6
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    contentItem: Text {
                        leftPadding: 8
                        text: sizePicker.displayText
                        font: sizePicker.font
                        color: TanuGlass.textPrimary
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                Row {
                    width: parent.width
                    spacing: 8
                    LabelButton {
                        objectName: "blankPageButton"
                        width: (parent.width - 8) / 2
                        iconName: "doc.badge.plus"
                        text: i18n.t("Blank Page", "Boş Sayfa")
                        enabled: edit.canInsertPages
                        onClicked: studio.insertBlankPage(true)
                    }
                    LabelButton {
                        objectName: "duplicatePageButton"
                        width: (parent.width - 8) / 2
                        iconName: "plus.square.on.square"
                        text: i18n.t("Duplicate", "Çoğalt")
                        enabled: edit.canInsertPages
                        onClicked: studio.duplicateActivePage()
                    }
                }
            }
        }

        // 5. Watermark and page numbers.
        Card {
            PaneDisclosure {
                objectName: "pageStampsSection"
                width: parent.width
                title: i18n.t("Watermark & Page Numbers", "Filigran & Sayfa Numarası")
                iconName: "drop.halffull"
                expanded: studio.tools.isPageStampsExpanded
                onToggled: studio.tools.isPageStampsExpanded = !studio.tools.isPageStampsExpanded

                PaneTextField {
                    objectName: "watermarkField"
                    width: parent.width
                    placeholderText: i18n.t("Diagonal Watermark (e.g. CONFIDENTIAL)", "Çapraz Filigran (örn. GİZLİ)")
                    text: studio.tools.watermarkText
                    onTextEdited: studio.tools.watermarkText = text
                }
                Item {
                    width: parent.width
                    height: opacityValue.implicitHeight
                    Caption2 { text: i18n.t("Opacity", "Opaklık") }
                    Text {
                        id: opacityValue
                        objectName: "opacityLabel"
                        anchors.right: parent.right
                        text: edit.opacityLabel
                        font: TanuTextStyle.font("caption2", true)
                        color: TanuGlass.textPrimary
                    }
                }
                PaneSlider {
                    objectName: "opacitySlider"
                    width: parent.width
                    from: 0.06; to: 0.55; stepSize: 0.02
                    value: studio.tools.watermarkOpacity
                    onMoved: edit.setWatermarkOpacity(value)
                }
                PaneTextField {
                    objectName: "headerField"
                    width: parent.width
                    placeholderText: i18n.t("Header Text (optional)", "Üst Bilgi (isteğe bağlı)")
                    text: studio.tools.stampHeaderText
                    onTextEdited: studio.tools.stampHeaderText = text
                }
                PaneTextField {
                    objectName: "footerField"
                    width: parent.width
                    placeholderText: i18n.t("Footer Text (optional)", "Alt Bilgi (isteğe bağlı)")
                    text: studio.tools.stampFooterText
                    onTextEdited: studio.tools.stampFooterText = text
                }
                PaneSwitch {
                    objectName: "pageNumbersSwitch"
                    text: i18n.t("Add Page Numbers (1 / N)", "Sayfa Numarası Ekle (1 / N)")
                    checked: studio.tools.stampAddPageNumbers
                    onToggled: studio.tools.stampAddPageNumbers = checked
                }
                LabelButton {
                    objectName: "applyStampsButton"
                    width: parent.width
                    iconName: "sparkles.rectangle.stack"
                    text: i18n.t("Apply to All Pages", "Tüm Sayfalara Uygula")
                    enabled: edit.canApplyStamps
                    onClicked: studio.applyWatermarkAndPageStamps()
                }
            }
        }

        // 6. Metadata.
        Card {
            PaneDisclosure {
                objectName: "metadataSection"
                width: parent.width
                title: i18n.t("Document Metadata", "Belge Meta Verisi")
                iconName: "info.circle"
                expanded: studio.tools.isMetadataExpanded
                onToggled: studio.tools.isMetadataExpanded = !studio.tools.isMetadataExpanded

                Repeater {
                    model: [["title", i18n.t("Title", "Başlık")], ["author", i18n.t("Author", "Yazar")],
                            ["subject", i18n.t("Subject", "Konu")], ["keywords", i18n.t("Keywords (comma-separated)", "Anahtar Kelimeler (virgülle)")]]
                    delegate: Column {
                        id: field
                        required property var modelData
                        width: parent.width
                        spacing: 3
                        Caption2 { text: field.modelData[1] }
                        PaneTextField {
                            objectName: "metadata_" + field.modelData[0]
                            width: parent.width
                            placeholderText: field.modelData[1]
                            text: studio.tools.metadataDraft[field.modelData[0]] || ""
                            onTextEdited: edit.setMetadataField(field.modelData[0], text)
                        }
                    }
                }
                LabelButton {
                    objectName: "updateMetadataButton"
                    width: parent.width
                    iconName: "tag.fill"
                    text: i18n.t("Update PDF Metadata", "Meta Veriyi Güncelle")
                    enabled: edit.canUpdateMetadata
                    onClicked: studio.saveMetadataToActiveTab()
                }
            }
        }
    }
}
