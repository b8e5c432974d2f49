#include "app/Views/Inspector/EditInspectorState.h"

#include "app/Models/StudioQtValues.h"
#include "app/Models/VORUdovarViewModel.h"
#include "core/Models/PDFBlankPageSize.h"
#include "core/Models/PDFEditColor.h"
#include "kit/Localization/TanuText.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QVariantMap>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tanu::app {

using core::PDFEditColor;
using core::PDFEditItem;
using core::PDFEditItemKind;
using core::PDFEditTool;
using core::PDFStampPreset;
using studio::PDFTabDocument;
using studio::qtext;

namespace {

QColor opaque(const PDFEditColor& c)
{
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), 1.0f);
}

struct FontOption {
    const char* title;
    const char* fontName;
};
constexpr FontOption fontOptionTable[] = {{"Helvetica", "Helvetica"}, {"Times", "Times-Roman"}, {"Courier", "Courier"}};

bool isOneOf(PDFEditTool tool, std::initializer_list<PDFEditTool> tools)
{
    return std::find(tools.begin(), tools.end(), tool) != tools.end();
}

} // namespace

EditInspectorState::EditInspectorState(QObject* parent) : InspectorPaneState(parent) {}

// ---- Header and tool grid ---------------------------------------------------

QString EditInspectorState::editModeCaption() const
{
    if (!model())
        return {};
    return model()->editing().isEditMode() ? t("Active", "Aktif") : t("Start", "Başlat");
}

QVariantList EditInspectorState::tools() const
{
    QVariantList list;
    if (!model())
        return list;
    for (PDFEditTool tool : core::allPDFEditTools)
        list.push_back(
            QVariantMap{{"id", qtext(core::rawValue(tool))},
                        {"title", qtext(core::title(tool, model()->language()))},
                        {"iconName", qtext(core::iconName(tool))},
                        {"selected", model()->editing().isEditMode() && model()->editing().activeEditTool() == tool}});
    return list;
}

QString EditInspectorState::hint() const
{
    return model() ? qtext(core::hint(model()->editing().activeEditTool(), model()->language())) : QString();
}

// ---- Tool properties ----------------------------------------------------------

PDFEditTool EditInspectorState::effectivePropertyTool(const std::optional<PDFEditItem>& selected,
                                                      PDFEditTool activeTool)
{
    if (!selected)
        return activeTool;
    // The tools list the kinds' tools in the kinds' order, after `select`.
    return core::allPDFEditTools.at(static_cast<std::size_t>(selected->kind) + 1);
}

PDFEditTool EditInspectorState::effectiveTool() const
{
    return model() ? effectivePropertyTool(model()->selectedEditItem(), model()->editing().activeEditTool())
                   : PDFEditTool::select;
}

QString EditInspectorState::propertyTool() const
{
    return qtext(core::rawValue(effectiveTool()));
}

bool EditInspectorState::hasSelection() const
{
    return model() && model()->selectedEditItem().has_value();
}

QString EditInspectorState::propertiesTitle() const
{
    if (!model())
        return {};
    return hasSelection() ? t("Selected Element Properties", "Seçili Öğe Ayarları") : t("Tool Style", "Araç Ayarları");
}

bool EditInspectorState::showsContentText() const
{
    return isOneOf(effectiveTool(), {PDFEditTool::text, PDFEditTool::whiteout, PDFEditTool::note});
}
bool EditInspectorState::showsFont() const
{
    return isOneOf(effectiveTool(), {PDFEditTool::text, PDFEditTool::whiteout});
}
bool EditInspectorState::showsHighlightColors() const
{
    return effectiveTool() == PDFEditTool::highlight;
}
bool EditInspectorState::showsStrokeColors() const
{
    return isOneOf(effectiveTool(), {PDFEditTool::text, PDFEditTool::whiteout, PDFEditTool::ink, PDFEditTool::rectangle,
                                     PDFEditTool::ellipse, PDFEditTool::arrow, PDFEditTool::signature});
}
bool EditInspectorState::showsStrokeWidth() const
{
    return isOneOf(effectiveTool(), {PDFEditTool::ink, PDFEditTool::rectangle, PDFEditTool::ellipse, PDFEditTool::arrow,
                                     PDFEditTool::signature});
}
bool EditInspectorState::showsFill() const
{
    return isOneOf(effectiveTool(), {PDFEditTool::text, PDFEditTool::rectangle, PDFEditTool::ellipse});
}
bool EditInspectorState::showsStamp() const
{
    return effectiveTool() == PDFEditTool::stamp;
}
bool EditInspectorState::showsImage() const
{
    return effectiveTool() == PDFEditTool::image;
}
bool EditInspectorState::showsSignaturePad() const
{
    return effectiveTool() == PDFEditTool::signature;
}

QString EditInspectorState::contentLabel() const
{
    if (!model())
        return {};
    if (effectiveTool() == PDFEditTool::whiteout)
        return t("Replacement Text (optional)", "Üzerine Yazılacak Metin (isteğe bağlı)");
    return t("Content Text", "Metin İçeriği");
}

QVariantList EditInspectorState::fontOptions() const
{
    QVariantList list;
    for (const auto& option : fontOptionTable)
        list.push_back(QVariantMap{{"title", QString::fromLatin1(option.title)},
                                   {"fontName", QString::fromLatin1(option.fontName)}});
    return list;
}

int EditInspectorState::fontIndex() const
{
    if (!model())
        return -1;
    for (std::size_t i = 0; i < std::size(fontOptionTable); ++i)
        if (model()->editing().editFontName() == fontOptionTable[i].fontName)
            return static_cast<int>(i);
    return -1;
}

std::string EditInspectorState::fontSizeText(double size)
{
    const double whole = std::trunc(size);
    if (!std::isfinite(whole) || whole < double(std::numeric_limits<long long>::min()) ||
        whole >= double(std::numeric_limits<long long>::max()))
        return "pt";
    return fmt::format("{}pt", static_cast<long long>(whole));
}

std::string EditInspectorState::lineWidthText(double width)
{
    return fmt::format("{:.1f} pt", width);
}

std::string EditInspectorState::opacityText(double opacity)
{
    const double percent = std::round(opacity * 100);
    if (!std::isfinite(percent))
        return "%";
    return fmt::format("{}%", static_cast<long long>(percent));
}

QString EditInspectorState::fontSizeLabel() const
{
    return model() ? qtext(fontSizeText(model()->editing().editFontSize())) : QString();
}

QString EditInspectorState::lineWidthLabel() const
{
    return model() ? qtext(lineWidthText(model()->editing().editLineWidth())) : QString();
}

QVariantList EditInspectorState::strokeSwatches() const
{
    QVariantList list;
    if (!model())
        return list;
    for (const auto& entry : PDFEditColor::inkPalette())
        list.push_back(QVariantMap{{"color", opaque(entry.color)},
                                   {"selected", model()->editing().editStrokeColor() == entry.color}});
    return list;
}

QVariantList EditInspectorState::highlightSwatches() const
{
    QVariantList list;
    if (!model())
        return list;
    for (const auto& entry : PDFEditColor::highlightPalette())
        list.push_back(QVariantMap{{"color", opaque(entry.color)},
                                   {"selected", model()->editing().editHighlightColor() == entry.color}});
    return list;
}

QVariantList EditInspectorState::stampPresets() const
{
    QVariantList list;
    if (!model())
        return list;
    for (PDFStampPreset preset : core::allPDFStampPresets)
        list.push_back(QVariantMap{{"id", qtext(core::rawValue(preset))},
                                   {"text", qtext(core::defaultText(preset, model()->language()))},
                                   {"color", opaque(core::defaultColor(preset))},
                                   {"selected", model()->editing().editStampPreset() == preset}});
    return list;
}

bool EditInspectorState::showsCustomStampText() const
{
    return model() && model()->editing().editStampPreset() == PDFStampPreset::custom;
}

QString EditInspectorState::imageButtonText() const
{
    if (!model())
        return {};
    if (model()->editing().stagedImageName())
        return qtext(*model()->editing().stagedImageName());
    return t("Choose PNG / JPEG Image…", "PNG / JPEG Görsel Seç…");
}

QString EditInspectorState::imagePreviewSource() const
{
    if (!model() || !model()->editing().stagedImageData())
        return {};
    const platform::Bytes& bytes = **model()->editing().stagedImageData();
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format.isEmpty() || reader.read().isNull())
        return {};
    return QStringLiteral("data:image/") + QString::fromLatin1(format) + QStringLiteral(";base64,") +
           QString::fromLatin1(data.toBase64());
}

// ---- Pending edits -------------------------------------------------------------

QString EditInspectorState::pendingTitle() const
{
    if (!model())
        return {};
    const int count = tab() ? tab()->pendingEditCount() : 0;
    return t(fmt::format("Pending Edits ({})", count), fmt::format("Bekleyen Düzenlemeler ({})", count));
}

bool EditInspectorState::hasPendingEdits() const
{
    return tab() && !tab()->pendingEdits().empty();
}

QVariantList EditInspectorState::pendingRows() const
{
    QVariantList list;
    PDFTabDocument* tab = this->tab();
    if (!model() || !tab)
        return list;
    for (const auto& item : tab->pendingEdits())
        list.push_back(QVariantMap{{"id", qtext(item.id().uuidString())},
                                   {"badge", qtext(fmt::format("S{}", item.pageIndex + 1))},
                                   {"label", qtext(item.summaryLabel(model()->language()))},
                                   {"selected", tab->selectedEditID() == item.id()}});
    return list;
}

bool EditInspectorState::canUndo() const
{
    return tab() && tab()->canUndoEdit();
}

bool EditInspectorState::canRedo() const
{
    return tab() && tab()->canRedoEdit();
}

bool EditInspectorState::canApplyEdits() const
{
    return !isBusy() && hasPendingEdits() && !isLocked();
}

QString EditInspectorState::lastEditStatus() const
{
    return tab() ? tab()->lastEditStatusText() : QString();
}

// ---- Pages, stamps and metadata --------------------------------------------------

QVariantList EditInspectorState::blankPageSizes() const
{
    QVariantList list;
    if (!model())
        return list;
    for (auto size : core::allPDFBlankPageSizes)
        list.push_back(
            QVariantMap{{"id", qtext(core::rawValue(size))}, {"title", qtext(core::title(size, model()->language()))}});
    return list;
}

int EditInspectorState::blankPageSizeIndex() const
{
    if (!model())
        return 0;
    const auto& sizes = core::allPDFBlankPageSizes;
    return static_cast<int>(std::find(sizes.begin(), sizes.end(), model()->pages().blankPageSize()) - sizes.begin());
}

// Inserting or duplicating a page and writing the metadata change the
// document at once; while a job runs they wait for it, so that neither the
// job's result nor the change is thrown away.
bool EditInspectorState::canInsertPages() const
{
    return tab() && !isLocked() && !isBusy();
}

bool EditInspectorState::canApplyStamps() const
{
    return tab() && !isLocked() && !isBusy();
}

bool EditInspectorState::canUpdateMetadata() const
{
    return tab() && !isLocked() && !isBusy();
}

QString EditInspectorState::opacityLabel() const
{
    return model() ? qtext(opacityText(model()->tools().watermarkOpacity())) : QString();
}

// ---- Controls ----------------------------------------------------------------------

void EditInspectorState::applyStampPreset(PDFStampPreset preset, const std::string& text, PDFEditItem& item)
{
    if (item.kind != PDFEditItemKind::stamp)
        return;
    item.text = text;
    item.strokeColor = core::defaultColor(preset);
    item.strokeColor.alpha = 1;
}

void EditInspectorState::selectTool(const QString& tool)
{
    if (model() && !isLocked())
        model()->selectEditToolByName(tool);
}

void EditInspectorState::setContentText(const QString& text)
{
    if (!model())
        return;
    std::string value = text.toStdString();
    model()->editing().setEditTextInput(value);
    auto selected = model()->selectedEditItem();
    if (selected && (selected->kind == PDFEditItemKind::text || selected->kind == PDFEditItemKind::whiteout ||
                     selected->kind == PDFEditItemKind::note))
        model()->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.text = value; });
}

void EditInspectorState::setFontName(const QString& fontName)
{
    if (!model())
        return;
    std::string value = fontName.toStdString();
    model()->editing().setEditFontName(value);
    model()->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.fontName = value; });
}

void EditInspectorState::toggleBold()
{
    if (!model())
        return;
    model()->editing().setEditIsBold(!model()->editing().editIsBold());
    bool value = model()->editing().editIsBold();
    model()->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.isBold = value; });
}

void EditInspectorState::toggleItalic()
{
    if (!model())
        return;
    model()->editing().setEditIsItalic(!model()->editing().editIsItalic());
    bool value = model()->editing().editIsItalic();
    model()->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.isItalic = value; });
}

void EditInspectorState::setFontSize(double size)
{
    if (!model())
        return;
    double value = steppedValue(size, 8, 56, 1);
    model()->editing().setEditFontSize(value);
    model()->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.fontSize = value; });
}

void EditInspectorState::setLineWidth(double width)
{
    if (!model())
        return;
    double value = steppedValue(width, 1, 10, 0.5);
    model()->editing().setEditLineWidth(value);
    model()->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.lineWidth = value; });
}

void EditInspectorState::chooseStrokeColor(int index)
{
    const auto& palette = PDFEditColor::inkPalette();
    if (!model() || index < 0 || index >= static_cast<int>(palette.size()))
        return;
    PDFEditColor color = palette[static_cast<std::size_t>(index)].color;
    model()->editing().setEditStrokeColor(color);
    model()->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.strokeColor = color; });
}

void EditInspectorState::chooseHighlightColor(int index)
{
    const auto& palette = PDFEditColor::highlightPalette();
    if (!model() || index < 0 || index >= static_cast<int>(palette.size()))
        return;
    PDFEditColor color = palette[static_cast<std::size_t>(index)].color;
    model()->editing().setEditHighlightColor(color);
    auto selected = model()->selectedEditItem();
    if (selected && selected->kind == PDFEditItemKind::highlight)
        model()->mutateSelectedEdit(false, [&](PDFEditItem& item) {
            item.strokeColor = color;
            item.fillColor = color;
        });
}

void EditInspectorState::setUseFill(bool on)
{
    if (!model())
        return;
    model()->editing().setEditUseFill(on);
    std::optional<PDFEditColor> fill = on ? std::optional(model()->editing().editFillColor()) : std::nullopt;
    model()->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.fillColor = fill; });
}

void EditInspectorState::chooseStampPreset(const QString& id)
{
    auto preset = core::pdfStampPresetFromRawValue(id.toStdString());
    if (!model() || !preset)
        return;
    model()->editing().setEditStampPreset(*preset);
    std::string text = *preset == PDFStampPreset::custom && !model()->editing().editStampCustomText().empty()
                           ? model()->editing().editStampCustomText()
                           : core::defaultText(*preset, model()->language());
    model()->mutateSelectedEdit(false, [&](PDFEditItem& item) { applyStampPreset(*preset, text, item); });
}

void EditInspectorState::setIncludeDate(bool on)
{
    if (!model())
        return;
    model()->editing().setEditStampIncludeDate(on);
    auto selected = model()->selectedEditItem();
    if (selected && selected->kind == PDFEditItemKind::stamp)
        model()->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.includeDate = on; });
}

void EditInspectorState::activateRow(const QString& id)
{
    PDFTabDocument* tab = this->tab();
    auto uuid = platform::Uuid::fromString(id.toStdString());
    if (!tab || !uuid)
        return;
    auto it = std::find_if(tab->pendingEdits().begin(), tab->pendingEdits().end(),
                           [&](const PDFEditItem& item) { return item.id() == *uuid; });
    if (it == tab->pendingEdits().end())
        return;
    const int page = static_cast<int>(it->pageIndex);
    model()->goToPage(page);
    model()->selectEditItem(*uuid);
    model()->editing().setActiveEditTool(PDFEditTool::select);
    model()->editing().setIsEditMode(true);
}

void EditInspectorState::setBlankPageSize(int index)
{
    const auto& sizes = core::allPDFBlankPageSizes;
    if (model() && index >= 0 && index < static_cast<int>(sizes.size()))
        model()->pages().setBlankPageSize(sizes[static_cast<std::size_t>(index)]);
}

void EditInspectorState::setWatermarkOpacity(double opacity)
{
    if (model())
        model()->tools().setWatermarkOpacity(steppedValue(opacity, 0.06, 0.55, 0.02));
}

void EditInspectorState::setMetadataField(const QString& field, const QString& value)
{
    if (!model())
        return;
    core::PDFDocumentMetadata draft = model()->tools().metadataDraft();
    std::string text = value.toStdString();
    if (field == QLatin1String("title"))
        draft.title = text;
    else if (field == QLatin1String("author"))
        draft.author = text;
    else if (field == QLatin1String("subject"))
        draft.subject = text;
    else if (field == QLatin1String("keywords"))
        draft.keywords = text;
    else
        return;
    model()->tools().setMetadataDraft(std::move(draft));
}

} // namespace tanu::app
