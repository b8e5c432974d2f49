#pragma once

#include "app/Views/Inspector/InspectorPaneState.h"
#include "core/Models/PDFEditItem.h"
#include "core/Models/PDFEditTool.h"
#include "core/Models/PDFStampPreset.h"

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>

namespace tanu::app {

// What the edit pane shows and does, for QML:
//
//   EditInspectorState { id: edit; model: studio }
//   Text { text: edit.hint }
//   Slider { onMoved: edit.setFontSize(value) }
//
// The tool grid and the properties of the effective tool (the selected
// item's, else the active tool's), the pending edits with their history,
// page insertion, page stamps and metadata, of the model's active tab. Every
// text is in the model's language. Each style control writes its setting and
// then the selected item, without an undo step. Main thread only.
class EditInspectorState : public InspectorPaneState {
    Q_OBJECT
    QML_ELEMENT
    // Header and tool grid.
    Q_PROPERTY(QString editModeCaption READ editModeCaption NOTIFY changed)
    Q_PROPERTY(QVariantList tools READ tools NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    // Tool properties.
    Q_PROPERTY(QString propertyTool READ propertyTool NOTIFY changed)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY changed)
    Q_PROPERTY(QString propertiesTitle READ propertiesTitle NOTIFY changed)
    Q_PROPERTY(bool showsContentText READ showsContentText NOTIFY changed)
    Q_PROPERTY(bool showsFont READ showsFont NOTIFY changed)
    Q_PROPERTY(bool showsHighlightColors READ showsHighlightColors NOTIFY changed)
    Q_PROPERTY(bool showsStrokeColors READ showsStrokeColors NOTIFY changed)
    Q_PROPERTY(bool showsStrokeWidth READ showsStrokeWidth NOTIFY changed)
    Q_PROPERTY(bool showsFill READ showsFill NOTIFY changed)
    Q_PROPERTY(bool showsStamp READ showsStamp NOTIFY changed)
    Q_PROPERTY(bool showsImage READ showsImage NOTIFY changed)
    Q_PROPERTY(bool showsSignaturePad READ showsSignaturePad NOTIFY changed)
    Q_PROPERTY(QString contentLabel READ contentLabel NOTIFY changed)
    Q_PROPERTY(int fontIndex READ fontIndex NOTIFY changed)
    Q_PROPERTY(QString fontSizeLabel READ fontSizeLabel NOTIFY changed)
    Q_PROPERTY(QString lineWidthLabel READ lineWidthLabel NOTIFY changed)
    Q_PROPERTY(QVariantList strokeSwatches READ strokeSwatches NOTIFY changed)
    Q_PROPERTY(QVariantList highlightSwatches READ highlightSwatches NOTIFY changed)
    Q_PROPERTY(QVariantList stampPresets READ stampPresets NOTIFY changed)
    Q_PROPERTY(bool showsCustomStampText READ showsCustomStampText NOTIFY changed)
    Q_PROPERTY(QString imageButtonText READ imageButtonText NOTIFY changed)
    Q_PROPERTY(QString imagePreviewSource READ imagePreviewSource NOTIFY changed)
    // Pending edits.
    Q_PROPERTY(QString pendingTitle READ pendingTitle NOTIFY changed)
    Q_PROPERTY(bool hasPendingEdits READ hasPendingEdits NOTIFY changed)
    Q_PROPERTY(QVariantList pendingRows READ pendingRows NOTIFY changed)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY changed)
    Q_PROPERTY(bool canApplyEdits READ canApplyEdits NOTIFY changed)
    Q_PROPERTY(QString lastEditStatus READ lastEditStatus NOTIFY changed)
    // Pages, stamps and metadata.
    Q_PROPERTY(QVariantList blankPageSizes READ blankPageSizes NOTIFY changed)
    Q_PROPERTY(int blankPageSizeIndex READ blankPageSizeIndex NOTIFY changed)
    Q_PROPERTY(bool canInsertPages READ canInsertPages NOTIFY changed)
    Q_PROPERTY(bool canApplyStamps READ canApplyStamps NOTIFY changed)
    Q_PROPERTY(bool canUpdateMetadata READ canUpdateMetadata NOTIFY changed)
    Q_PROPERTY(QString opacityLabel READ opacityLabel NOTIFY changed)

  public:
    explicit EditInspectorState(QObject* parent = nullptr);

    QString editModeCaption() const;
    // {id, title, iconName, selected} per tool, in grid order.
    QVariantList tools() const;
    QString hint() const;

    // The tool whose properties are shown: the selected item's, else the active one.
    static core::PDFEditTool effectivePropertyTool(const std::optional<core::PDFEditItem>& selected,
                                                   core::PDFEditTool activeTool);
    QString propertyTool() const;
    bool hasSelection() const;
    QString propertiesTitle() const;
    bool showsContentText() const;
    bool showsFont() const;
    bool showsHighlightColors() const;
    bool showsStrokeColors() const;
    bool showsStrokeWidth() const;
    bool showsFill() const;
    bool showsStamp() const;
    bool showsImage() const;
    bool showsSignaturePad() const;
    QString contentLabel() const;
    // Index into fontOptions() of the model's font (-1 for another font).
    int fontIndex() const;
    // {title, fontName}: Helvetica, Times, Courier.
    Q_INVOKABLE QVariantList fontOptions() const;
    QString fontSizeLabel() const;
    QString lineWidthLabel() const;
    // {color, selected} per palette entry.
    QVariantList strokeSwatches() const;
    QVariantList highlightSwatches() const;
    // {id, text, color, selected} per preset.
    QVariantList stampPresets() const;
    bool showsCustomStampText() const;
    QString imageButtonText() const;
    // A data URL of the staged image, "" when none is staged or it does not decode.
    QString imagePreviewSource() const;

    QString pendingTitle() const;
    bool hasPendingEdits() const;
    // {id, badge, label, selected} per pending edit, oldest first.
    QVariantList pendingRows() const;
    bool canUndo() const;
    bool canRedo() const;
    bool canApplyEdits() const;
    QString lastEditStatus() const;

    // {id, title} per blank page size.
    QVariantList blankPageSizes() const;
    int blankPageSizeIndex() const;
    bool canInsertPages() const;
    bool canApplyStamps() const;
    bool canUpdateMetadata() const;
    QString opacityLabel() const;

    // Texts shown for figures: the size with its fraction dropped followed by
    // "pt" (only "pt" without a finite whole number), "%.1f pt", and the
    // opacity as a whole percentage, halves away from zero.
    static std::string fontSizeText(double size);
    static std::string lineWidthText(double width);
    static std::string opacityText(double opacity);
    // Gives a stamp item the preset's text and colour; other kinds stay.
    static void applyStampPreset(core::PDFStampPreset preset, const std::string& text, core::PDFEditItem& item);

    // The controls.
    Q_INVOKABLE void selectTool(const QString& tool);
    Q_INVOKABLE void setContentText(const QString& text);
    Q_INVOKABLE void setFontName(const QString& fontName);
    Q_INVOKABLE void toggleBold();
    Q_INVOKABLE void toggleItalic();
    Q_INVOKABLE void setFontSize(double size);
    Q_INVOKABLE void setLineWidth(double width);
    Q_INVOKABLE void chooseStrokeColor(int index);
    Q_INVOKABLE void chooseHighlightColor(int index);
    Q_INVOKABLE void setUseFill(bool on);
    Q_INVOKABLE void chooseStampPreset(const QString& preset);
    Q_INVOKABLE void setIncludeDate(bool on);
    // A click on a pending edit's row: its page, selected, the select tool, edit mode.
    Q_INVOKABLE void activateRow(const QString& id);
    Q_INVOKABLE void setBlankPageSize(int index);
    Q_INVOKABLE void setWatermarkOpacity(double opacity);
    Q_INVOKABLE void setMetadataField(const QString& field, const QString& value);

  protected:
    void followAreas(studio::VORUdovarViewModel& model) override
    {
        follow(model.editing());
        follow(model.pages());
        follow(model.tools());
    }

  private:
    core::PDFEditTool effectiveTool() const;
};

} // namespace tanu::app
