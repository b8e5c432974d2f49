#include "app/Views/Inspector/EditInspectorState.h"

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
using studio::VORUdovarViewModel;

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}
QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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

EditInspectorState::EditInspectorState(QObject* parent) : QObject(parent) {}

QObject* EditInspectorState::modelObject() const
{
    return model_.data();
}

void EditInspectorState::setModelObject(QObject* model)
{
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = qobject_cast<VORUdovarViewModel*>(model);
    connectSource(model_);
    emit changed();
}

QObject* EditInspectorState::tabObject() const
{
    return tab_.data();
}

void EditInspectorState::setTabObject(QObject* tab)
{
    if (tab_)
        disconnect(tab_, nullptr, this, nullptr);
    tab_ = qobject_cast<PDFTabDocument*>(tab);
    connectSource(tab_);
    emit changed();
}

void EditInspectorState::connectSource(QObject* source)
{
    if (source)
        connect(source, SIGNAL(changed()), this, SIGNAL(changed()));
}

PDFTabDocument* EditInspectorState::shownTab() const
{
    if (tab_)
        return tab_;
    return model_ ? model_->activeTab() : nullptr;
}

// ---- Header and tool grid ---------------------------------------------------

bool EditInspectorState::isLocked() const
{
    PDFTabDocument* tab = shownTab();
    return tab && tab->isLocked();
}

QString EditInspectorState::editModeCaption() const
{
    if (!model_)
        return {};
    return model_->isEditMode() ? qs(kit::tanuText("Active", "Aktif", model_->language()))
                                : qs(kit::tanuText("Start", "Başlat", model_->language()));
}

QVariantList EditInspectorState::tools() const
{
    QVariantList list;
    if (!model_)
        return list;
    for (PDFEditTool tool : core::allPDFEditTools)
        list.push_back(QVariantMap{{"id", qs(core::rawValue(tool))},
                                   {"title", qs(core::title(tool, model_->language()))},
                                   {"iconName", qs(core::iconName(tool))},
                                   {"selected", model_->isEditMode() && model_->activeEditTool() == tool}});
    return list;
}

QString EditInspectorState::hint() const
{
    return model_ ? qs(core::hint(model_->activeEditTool(), model_->language())) : QString();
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
    return model_ ? effectivePropertyTool(model_->selectedEditItem(), model_->activeEditTool()) : PDFEditTool::select;
}

QString EditInspectorState::propertyTool() const
{
    return qs(core::rawValue(effectiveTool()));
}

bool EditInspectorState::hasSelection() const
{
    return model_ && model_->selectedEditItem().has_value();
}

QString EditInspectorState::propertiesTitle() const
{
    if (!model_)
        return {};
    return hasSelection() ? qs(kit::tanuText("Selected Element Properties", "Seçili Öğe Ayarları", model_->language()))
                          : qs(kit::tanuText("Tool Style", "Araç Ayarları", model_->language()));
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
    if (!model_)
        return {};
    if (effectiveTool() == PDFEditTool::whiteout)
        return qs(
            kit::tanuText("Replacement Text (optional)", "Üzerine Yazılacak Metin (isteğe bağlı)", model_->language()));
    return qs(kit::tanuText("Content Text", "Metin İçeriği", model_->language()));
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
    if (!model_)
        return -1;
    for (std::size_t i = 0; i < std::size(fontOptionTable); ++i)
        if (model_->editFontName() == fontOptionTable[i].fontName)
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

double EditInspectorState::sliderValue(double value, double from, double to, double step)
{
    if (!std::isfinite(value))
        return from;
    double snapped = step > 0 ? from + std::round((value - from) / step) * step : value;
    // Rounding error of the step arithmetic stays off the printed figures.
    snapped = std::round(snapped * 1e9) / 1e9;
    return std::clamp(snapped, from, to);
}

QString EditInspectorState::fontSizeLabel() const
{
    return model_ ? qs(fontSizeText(model_->editFontSize())) : QString();
}

QString EditInspectorState::lineWidthLabel() const
{
    return model_ ? qs(lineWidthText(model_->editLineWidth())) : QString();
}

QVariantList EditInspectorState::strokeSwatches() const
{
    QVariantList list;
    if (!model_)
        return list;
    for (const auto& entry : PDFEditColor::inkPalette())
        list.push_back(
            QVariantMap{{"color", opaque(entry.color)}, {"selected", model_->editStrokeColor() == entry.color}});
    return list;
}

QVariantList EditInspectorState::highlightSwatches() const
{
    QVariantList list;
    if (!model_)
        return list;
    for (const auto& entry : PDFEditColor::highlightPalette())
        list.push_back(
            QVariantMap{{"color", opaque(entry.color)}, {"selected", model_->editHighlightColor() == entry.color}});
    return list;
}

QVariantList EditInspectorState::stampPresets() const
{
    QVariantList list;
    if (!model_)
        return list;
    for (PDFStampPreset preset : core::allPDFStampPresets)
        list.push_back(QVariantMap{{"id", qs(core::rawValue(preset))},
                                   {"text", qs(core::defaultText(preset, model_->language()))},
                                   {"color", opaque(core::defaultColor(preset))},
                                   {"selected", model_->editStampPreset() == preset}});
    return list;
}

bool EditInspectorState::showsCustomStampText() const
{
    return model_ && model_->editStampPreset() == PDFStampPreset::custom;
}

QString EditInspectorState::imageButtonText() const
{
    if (!model_)
        return {};
    if (model_->stagedImageName())
        return qs(*model_->stagedImageName());
    return qs(kit::tanuText("Choose PNG / JPEG Image…", "PNG / JPEG Görsel Seç…", model_->language()));
}

QString EditInspectorState::imagePreviewSource() const
{
    if (!model_ || !model_->stagedImageData())
        return {};
    const platform::Bytes& bytes = **model_->stagedImageData();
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
    if (!model_)
        return {};
    const int count = shownTab() ? shownTab()->pendingEditCount() : 0;
    return qs(kit::tanuText(fmt::format("Pending Edits ({})", count), fmt::format("Bekleyen Düzenlemeler ({})", count),
                            model_->language()));
}

bool EditInspectorState::hasPendingEdits() const
{
    return shownTab() && !shownTab()->pendingEdits().empty();
}

QVariantList EditInspectorState::pendingRows() const
{
    QVariantList list;
    PDFTabDocument* tab = shownTab();
    if (!model_ || !tab)
        return list;
    for (const auto& item : tab->pendingEdits())
        list.push_back(QVariantMap{{"id", qs(item.id().uuidString())},
                                   {"badge", qs(fmt::format("S{}", item.pageIndex + 1))},
                                   {"label", qs(item.summaryLabel(model_->language()))},
                                   {"selected", tab->selectedEditID() == item.id()}});
    return list;
}

bool EditInspectorState::canUndo() const
{
    return shownTab() && shownTab()->canUndoEdit();
}

bool EditInspectorState::canRedo() const
{
    return shownTab() && shownTab()->canRedoEdit();
}

bool EditInspectorState::canApplyEdits() const
{
    return model_ && !model_->isBusy() && hasPendingEdits() && !isLocked();
}

QString EditInspectorState::lastEditStatus() const
{
    return shownTab() ? shownTab()->lastEditStatusText() : QString();
}

// ---- Pages, stamps and metadata --------------------------------------------------

QVariantList EditInspectorState::blankPageSizes() const
{
    QVariantList list;
    if (!model_)
        return list;
    for (auto size : core::allPDFBlankPageSizes)
        list.push_back(
            QVariantMap{{"id", qs(core::rawValue(size))}, {"title", qs(core::title(size, model_->language()))}});
    return list;
}

int EditInspectorState::blankPageSizeIndex() const
{
    if (!model_)
        return 0;
    const auto& sizes = core::allPDFBlankPageSizes;
    return static_cast<int>(std::find(sizes.begin(), sizes.end(), model_->blankPageSize()) - sizes.begin());
}

// Inserting or duplicating a page and writing the metadata change the
// document at once; while a job runs they wait for it, so that neither the
// job's result nor the change is thrown away.
bool EditInspectorState::canInsertPages() const
{
    return model_ && shownTab() && !isLocked() && !model_->isBusy();
}

bool EditInspectorState::canApplyStamps() const
{
    return model_ && shownTab() && !isLocked() && !model_->isBusy();
}

bool EditInspectorState::canUpdateMetadata() const
{
    return model_ && shownTab() && !isLocked() && !model_->isBusy();
}

QString EditInspectorState::opacityLabel() const
{
    return model_ ? qs(opacityText(model_->watermarkOpacity())) : QString();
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
    if (model_ && !isLocked())
        model_->selectEditToolByName(tool);
}

void EditInspectorState::setContentText(const QString& text)
{
    if (!model_)
        return;
    std::string value = text.toStdString();
    model_->setEditTextInput(value);
    auto selected = model_->selectedEditItem();
    if (selected && (selected->kind == PDFEditItemKind::text || selected->kind == PDFEditItemKind::whiteout ||
                     selected->kind == PDFEditItemKind::note))
        model_->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.text = value; });
}

void EditInspectorState::setFontName(const QString& fontName)
{
    if (!model_)
        return;
    std::string value = fontName.toStdString();
    model_->setEditFontName(value);
    model_->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.fontName = value; });
}

void EditInspectorState::toggleBold()
{
    if (!model_)
        return;
    model_->setEditIsBold(!model_->editIsBold());
    bool value = model_->editIsBold();
    model_->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.isBold = value; });
}

void EditInspectorState::toggleItalic()
{
    if (!model_)
        return;
    model_->setEditIsItalic(!model_->editIsItalic());
    bool value = model_->editIsItalic();
    model_->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.isItalic = value; });
}

void EditInspectorState::setFontSize(double size)
{
    if (!model_)
        return;
    double value = sliderValue(size, 8, 56, 1);
    model_->setEditFontSize(value);
    model_->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.fontSize = value; });
}

void EditInspectorState::setLineWidth(double width)
{
    if (!model_)
        return;
    double value = sliderValue(width, 1, 10, 0.5);
    model_->setEditLineWidth(value);
    model_->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.lineWidth = value; });
}

void EditInspectorState::chooseStrokeColor(int index)
{
    const auto& palette = PDFEditColor::inkPalette();
    if (!model_ || index < 0 || index >= static_cast<int>(palette.size()))
        return;
    PDFEditColor color = palette[static_cast<std::size_t>(index)].color;
    model_->setEditStrokeColor(color);
    model_->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.strokeColor = color; });
}

void EditInspectorState::chooseHighlightColor(int index)
{
    const auto& palette = PDFEditColor::highlightPalette();
    if (!model_ || index < 0 || index >= static_cast<int>(palette.size()))
        return;
    PDFEditColor color = palette[static_cast<std::size_t>(index)].color;
    model_->setEditHighlightColor(color);
    auto selected = model_->selectedEditItem();
    if (selected && selected->kind == PDFEditItemKind::highlight)
        model_->mutateSelectedEdit(false, [&](PDFEditItem& item) {
            item.strokeColor = color;
            item.fillColor = color;
        });
}

void EditInspectorState::setUseFill(bool on)
{
    if (!model_)
        return;
    model_->setEditUseFill(on);
    std::optional<PDFEditColor> fill = on ? std::optional(model_->editFillColor()) : std::nullopt;
    model_->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.fillColor = fill; });
}

void EditInspectorState::chooseStampPreset(const QString& id)
{
    auto preset = core::pdfStampPresetFromRawValue(id.toStdString());
    if (!model_ || !preset)
        return;
    model_->setEditStampPreset(*preset);
    std::string text = *preset == PDFStampPreset::custom && !model_->editStampCustomText().empty()
                           ? model_->editStampCustomText()
                           : core::defaultText(*preset, model_->language());
    model_->mutateSelectedEdit(false, [&](PDFEditItem& item) { applyStampPreset(*preset, text, item); });
}

void EditInspectorState::setIncludeDate(bool on)
{
    if (!model_)
        return;
    model_->setEditStampIncludeDate(on);
    auto selected = model_->selectedEditItem();
    if (selected && selected->kind == PDFEditItemKind::stamp)
        model_->mutateSelectedEdit(false, [&](PDFEditItem& item) { item.includeDate = on; });
}

void EditInspectorState::activateRow(const QString& id)
{
    PDFTabDocument* tab = model_ ? model_->activeTab() : nullptr;
    auto uuid = platform::Uuid::fromString(id.toStdString());
    if (!tab || !uuid)
        return;
    auto it = std::find_if(tab->pendingEdits().begin(), tab->pendingEdits().end(),
                           [&](const PDFEditItem& item) { return item.id() == *uuid; });
    if (it == tab->pendingEdits().end())
        return;
    const int page = static_cast<int>(it->pageIndex);
    model_->goToPage(page);
    model_->selectEditItem(*uuid);
    model_->setActiveEditTool(PDFEditTool::select);
    model_->setIsEditMode(true);
}

void EditInspectorState::setBlankPageSize(int index)
{
    const auto& sizes = core::allPDFBlankPageSizes;
    if (model_ && index >= 0 && index < static_cast<int>(sizes.size()))
        model_->setBlankPageSize(sizes[static_cast<std::size_t>(index)]);
}

void EditInspectorState::setWatermarkOpacity(double opacity)
{
    if (model_)
        model_->setWatermarkOpacity(sliderValue(opacity, 0.06, 0.55, 0.02));
}

void EditInspectorState::setMetadataField(const QString& field, const QString& value)
{
    if (!model_)
        return;
    core::PDFDocumentMetadata draft = model_->metadataDraft();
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
    model_->setMetadataDraft(std::move(draft));
}

} // namespace tanu::app
