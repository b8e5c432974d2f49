// Edit items: creation from the inspector settings, the pending list, undo and commit.
#include "app/Models/StudioErrorText.h"
#include "app/Models/VORUdovarViewModel.h"
#include "core/Editing/PDFEditCommitEngine.h"
#include "core/Models/VORUdovarError.h"
#include "kit/Localization/TanuText.h"
#include "platform/io/FileIO.h"
#include "platform/unicode/Unicode.h"

#include <fmt/format.h>

#include <algorithm>

namespace tanu::studio {

using core::PDFEditItem;
using core::PDFEditItemKind;
using core::PDFEditTool;
using kit::tanuText;

namespace {

// Text made of white space alone counts as blank, so makeEditItem replaces it with a default
// instead of placing an item that seems empty.
bool isBlank(const std::string& text)
{
    return platform::unicode::trimmed(text).empty();
}

} // namespace

// Needs an open tab. Entering edit mode also brings the edit inspector forward; leaving it does
// not hide the inspector or switch its tab.
void VORUdovarViewModel::toggleEditMode()
{
    if (!activeTab())
        return;
    editing_->setIsEditMode(!editing_->isEditMode());
    if (editing_->isEditMode()) {
        setSelectedInspector(PDFInspectorTab::edit);
        setIsInspectorVisible(true);
    }
}

// Picking a tool switches edit mode on when a tab is open, the select tool included. Without a tab
// the tool is still remembered.
void VORUdovarViewModel::selectEditTool(PDFEditTool tool)
{
    editing_->setActiveEditTool(tool);
    if (activeTab() && !editing_->isEditMode())
        editing_->setIsEditMode(true);
    // The image tool has nothing to place until a picture is staged, so the picker opens at once.
    // With a picture already staged it is reused and no dialog appears.
    if (tool == PDFEditTool::image && !editing_->stagedImageData())
        pickImageForEdit();
}

// The dialog answers through a callback. Cancelling it or failing to read the file leaves the
// earlier staged image, tool and edit mode as they were, because these are set after the read has
// succeeded.
void VORUdovarViewModel::pickImageForEdit()
{
    QPointer<VORUdovarViewModel> self(this);
    services_.dialogs->pickSingleImage([self](PDFFileDialogs::File file) {
        if (!self || !file)
            return;
        platform::Bytes bytes;
        try {
            bytes = platform::readFile(*file);
        } catch (const std::exception& e) {
            self->showToast(e.what(), true);
            return;
        }
        std::string name = file->filename().string();
        // The bytes are moved into a shared buffer, which items made later refer to without
        // copying the picture.
        self->editing_->setStagedImageData(platform::SharedBytes(std::move(bytes)));
        self->editing_->setStagedImageName(name);
        self->editing_->setActiveEditTool(PDFEditTool::image);
        self->editing_->setIsEditMode(true);
        self->showToast(tanuText("Image ready (" + name + ") — click or drag on PDF to place.",
                                 "Görsel hazır (" + name + ") — PDF'e yerleştirmek için tıklayın veya sürükleyin."),
                        false);
    });
}

// Builds an item from the inspector settings and the drawn geometry, but does not add it to the
// tab; addEditItem does that. The result is empty for the select tool, for ink without strokes,
// and for a signature or image that has not been supplied yet. The last two also tell the user
// what to do first.
std::optional<PDFEditItem> VORUdovarViewModel::makeEditItem(PDFEditTool tool, std::int64_t pageIndex,
                                                            const platform::Rect& rect, const Strokes& strokes,
                                                            std::optional<core::PDFNormalizedPoint> startPoint,
                                                            std::optional<core::PDFNormalizedPoint> endPoint)
{
    kit::TanuLanguage lang = language_;
    const StudioEditingStore& e = *editing_;
    // Fills in what the kinds share: a new id, the page, the rectangle, an opacity of 1.0, and no
    // strokes, end points or image. The cases below set those extras on the finished item where
    // their kind needs them.
    auto make = [&](PDFEditItemKind kind, std::string text, std::string font, double size, bool bold, bool italic,
                    core::PDFEditColor stroke, std::optional<core::PDFEditColor> fill, double width) {
        return PDFEditItem(platform::Uuid::random(), pageIndex, kind, rect, std::move(text), std::move(font), size,
                           bold, italic, stroke, fill, width, 1.0, {}, std::nullopt, std::nullopt, std::nullopt, true);
    };
    // An empty fill means the inspector's fill option is off. Text, rectangle and ellipse use this
    // value; the other kinds pass a fixed fill, their own colour or none.
    auto fill = e.editUseFill() ? std::optional(e.editFillColor()) : std::nullopt;
    switch (tool) {
    case PDFEditTool::select:
        return std::nullopt;
    case PDFEditTool::text:
        return make(PDFEditItemKind::text,
                    isBlank(e.editTextInput()) ? tanuText("New Text", "Yeni Metin", lang) : e.editTextInput(),
                    e.editFontName(), e.editFontSize(), e.editIsBold(), e.editIsItalic(), e.editStrokeColor(), fill,
                    2.0);
    case PDFEditTool::whiteout:
        // The fill is white whatever the inspector says, since the item has to cover what lies
        // beneath it.
        return make(PDFEditItemKind::whiteout, e.editTextInput(), e.editFontName(), e.editFontSize(), e.editIsBold(),
                    e.editIsItalic(), e.editStrokeColor(), core::PDFEditColor::white, 2.0);
    case PDFEditTool::highlight:
        // The highlight colour serves as both stroke and fill, and the general stroke colour is
        // not used.
        return make(PDFEditItemKind::highlight, "", "Helvetica", 14, false, false, e.editHighlightColor(),
                    e.editHighlightColor(), 2.0);
    case PDFEditTool::ink: {
        // Ink has no shape apart from its strokes, so without them no item is made.
        if (strokes.empty())
            return std::nullopt;
        auto item = make(PDFEditItemKind::ink, "", "Helvetica", 14, false, false, e.editStrokeColor(), std::nullopt,
                         e.editLineWidth());
        item.strokes = strokes;
        return item;
    }
    case PDFEditTool::rectangle:
        return make(PDFEditItemKind::rectangle, "", "Helvetica", 14, false, false, e.editStrokeColor(), fill,
                    e.editLineWidth());
    case PDFEditTool::ellipse:
        return make(PDFEditItemKind::ellipse, "", "Helvetica", 14, false, false, e.editStrokeColor(), fill,
                    e.editLineWidth());
    case PDFEditTool::arrow: {
        auto item = make(PDFEditItemKind::arrow, "", "Helvetica", 14, false, false, e.editStrokeColor(), std::nullopt,
                         e.editLineWidth());
        // The points are stored as given, empty ones included; the direction of the arrow is kept
        // here and not in the rectangle.
        item.startPoint = startPoint;
        item.endPoint = endPoint;
        return item;
    }
    case PDFEditTool::note:
        // A note ignores the font, stroke and fill settings of the inspector and takes just its
        // text from there, with a default when that is blank.
        return make(PDFEditItemKind::note,
                    isBlank(e.editTextInput()) ? tanuText("Review comment", "İnceleme notu", lang) : e.editTextInput(),
                    "Helvetica", 11, false, false, core::PDFEditColor::black, core::PDFEditColor(1.0, 0.95, 0.66, 0.96),
                    2.0);
    case PDFEditTool::stamp: {
        // Custom text counts when the custom preset is chosen and the text is not blank; otherwise
        // the preset's default text is used. With the custom preset, "  PAID " becomes "PAID",
        // while three spaces give the default.
        std::string text = (e.editStampPreset() == core::PDFStampPreset::custom && !isBlank(e.editStampCustomText()))
                               ? platform::unicode::trimmed(e.editStampCustomText())
                               : core::defaultText(e.editStampPreset(), lang);
        core::PDFEditColor color = core::defaultColor(e.editStampPreset());
        // The preset colour is made fully opaque, whatever alpha it comes with.
        color.alpha = 1;
        auto item = make(PDFEditItemKind::stamp, text, "Helvetica", 14, false, false, color, std::nullopt, 2.0);
        item.includeDate = e.editStampIncludeDate();
        return item;
    }
    case PDFEditTool::signature: {
        if (e.savedSignatureStrokes().empty()) {
            showToast(tanuText("Draw your signature in the inspector pad first.",
                               "Önce sağ paneldeki imza alanına imzanızı çizin.", lang),
                      true);
            return std::nullopt;
        }
        // The line is at least 1.8 wide: a setting of 1.0 gives 1.8, while 3.0 stays 3.0.
        auto item = make(PDFEditItemKind::signature, "", "Helvetica", 14, false, false, e.editStrokeColor(),
                         std::nullopt, std::max(e.editLineWidth(), 1.8));
        // The item gets its own copy of the strokes, so clearing the saved signature later does
        // not change signatures already placed.
        item.strokes = e.savedSignatureStrokes();
        return item;
    }
    case PDFEditTool::image: {
        if (!e.stagedImageData()) {
            showToast(tanuText("Choose a PNG/JPEG image in the inspector first.",
                               "Önce sağ panelden bir PNG/JPEG görsel seçin.", lang),
                      true);
            return std::nullopt;
        }
        auto item = make(PDFEditItemKind::image, "", "Helvetica", 14, false, false, core::PDFEditColor::black,
                         std::nullopt, 2.0);
        item.imageData = e.stagedImageData(); // shared, not copied
        return item;
    }
    }
    return std::nullopt;
}

// An empty id clears the selection. Otherwise the matching item's settings are loaded into the
// editing store, so the inspector starts from that item's values. An id that matches no pending
// item is still set as the selection, with the settings untouched.
void VORUdovarViewModel::selectEditItem(std::optional<platform::Uuid> id)
{
    PDFTabDocument* tab = activeTab();
    if (!tab)
        return;
    tab->setSelectedEditID(id);
    if (id)
        for (const auto& item : tab->pendingEdits())
            if (item.id() == *id) {
                editing_->takeSettingsOf(item);
                break;
            }
    emit changed();
}

void VORUdovarViewModel::addEditItem(const PDFEditItem& item)
{
    PDFTabDocument* tab = activeTab();
    if (!tab)
        return;
    // The snapshot comes before the list changes, so that undo returns to the list without this
    // item. The methods below keep the same order.
    tab->recordEditSnapshot();
    // The list is edited as a copy and handed back whole through setPendingEdits.
    auto edits = tab->pendingEdits();
    edits.push_back(item);
    tab->setPendingEdits(std::move(edits));
    tab->setSelectedEditID(item.id());
    editing_->takeSettingsOf(item);
    emit changed();
}

// Replaces the pending item that has the same id and keeps its place in the list. Passing false
// for recordUndo leaves out the snapshot, so a run of small changes can share the undo step taken
// at its start.
void VORUdovarViewModel::updateEditItem(const PDFEditItem& item, bool recordUndo)
{
    PDFTabDocument* tab = activeTab();
    if (!tab)
        return;
    auto edits = tab->pendingEdits();
    auto it = std::find_if(edits.begin(), edits.end(), [&](const PDFEditItem& e) { return e.id() == item.id(); });
    // Tested before the snapshot: an unknown id leaves no undo step that would change nothing.
    if (it == edits.end())
        return;
    if (recordUndo)
        tab->recordEditSnapshot();
    *it = item;
    tab->setPendingEdits(std::move(edits));
    emit changed();
}

// Applies a change to the selected item. Nothing happens, and no undo step is made, when there is
// no tab, no selection, or the selected id is not in the pending list.
void VORUdovarViewModel::mutateSelectedEdit(bool recordUndo, const std::function<void(PDFEditItem&)>& change)
{
    PDFTabDocument* tab = activeTab();
    if (!tab || !tab->selectedEditID())
        return;
    auto edits = tab->pendingEdits();
    auto it = std::find_if(edits.begin(), edits.end(),
                           [&](const PDFEditItem& e) { return e.id() == *tab->selectedEditID(); });
    if (it == edits.end())
        return;
    if (recordUndo)
        tab->recordEditSnapshot();
    // The callback works on the copied list, after the snapshot, so the tab sees its effect once
    // the list is set.
    change(*it);
    tab->setPendingEdits(std::move(edits));
    emit changed();
}

void VORUdovarViewModel::deleteEditItem(const platform::Uuid& id)
{
    PDFTabDocument* tab = activeTab();
    if (!tab)
        return;
    tab->recordEditSnapshot();
    auto edits = tab->pendingEdits();
    std::erase_if(edits, [&](const PDFEditItem& e) { return e.id() == id; });
    tab->setPendingEdits(std::move(edits));
    // The selection is dropped when it pointed at the deleted item; another item's selection
    // stays.
    if (tab->selectedEditID() == id)
        tab->setSelectedEditID(std::nullopt);
    emit changed();
}

void VORUdovarViewModel::deleteSelectedEdit()
{
    PDFTabDocument* tab = activeTab();
    if (tab && tab->selectedEditID())
        deleteEditItem(*tab->selectedEditID());
}

// Places a copy with a new id slightly beside the selected item, on the same page, and leaves the
// original as it is.
void VORUdovarViewModel::duplicateSelectedEdit()
{
    auto selected = selectedEditItem();
    if (!selected)
        return;
    const PDFEditItem& old = *selected;
    // Moves the box by 0.025 in normalized coordinates, right and down in y: from (0.500, 0.500)
    // to (0.525, 0.475). The result is clamped, so near an edge the real shift can be smaller.
    platform::Rect moved = PDFEditItem::clampedRect({old.normalizedRect.x + 0.025, old.normalizedRect.y - 0.025,
                                                     old.normalizedRect.width, old.normalizedRect.height});
    // The shift is measured after clamping. Using 0.025 directly would pull strokes and arrow ends
    // away from their box whenever the clamp had shortened the move.
    double dx = moved.x - old.normalizedRect.x;
    double dy = moved.y - old.normalizedRect.y;
    auto shift = [&](core::PDFNormalizedPoint p) { return core::PDFNormalizedPoint(p.x + dx, p.y + dy); };
    auto strokes = old.strokes;
    // Ink points are shifted along with the box. Strokes of other kinds, such as a signature, are
    // copied unchanged.
    if (old.kind == PDFEditItemKind::ink)
        for (auto& stroke : strokes)
            for (auto& point : stroke)
                point = shift(point);
    auto start = old.startPoint ? std::optional(shift(*old.startPoint)) : std::nullopt;
    auto end = old.endPoint ? std::optional(shift(*old.endPoint)) : std::nullopt;
    PDFEditItem copy(platform::Uuid::random(), old.pageIndex, old.kind, moved, old.text, old.fontName, old.fontSize,
                     old.isBold, old.isItalic, old.strokeColor, old.fillColor, old.lineWidth, old.opacity, strokes,
                     start, end, old.imageData, old.includeDate);
    // Going through addEditItem gives the copy its undo step and makes it the selected item.
    addEditItem(copy);
}

void VORUdovarViewModel::clearPendingEdits()
{
    PDFTabDocument* tab = activeTab();
    // An empty list returns early, so repeated clearing adds no undo steps. A real clear can be
    // undone, because the snapshot is taken first.
    if (!tab || tab->pendingEdits().empty())
        return;
    tab->recordEditSnapshot();
    tab->setPendingEdits({});
    tab->setSelectedEditID(std::nullopt);
    emit changed();
}

void VORUdovarViewModel::undoEdit()
{
    PDFTabDocument* tab = activeTab();
    // The signal goes out when the tab reports that it did step back; with nothing to undo the
    // views are not told of a change. redoEdit works the same way.
    if (tab && tab->undoPendingEdit())
        emit changed();
}

void VORUdovarViewModel::redoEdit()
{
    PDFTabDocument* tab = activeTab();
    if (tab && tab->redoPendingEdit())
        emit changed();
}

// Burns the pending edits into the PDF in two stages: the work function makes a new document from
// the shown bytes, and the function it returns installs that document in the tab. The file on disk
// is not written here; the status text asks the user to save.
void VORUdovarViewModel::commitPendingEdits()
{
    TabPointer tab = activeTabPointer();
    if (!tab || refuseLocked(*tab))
        return;
    if (tab->pendingEdits().empty()) {
        std::string status =
            tanuText("No pending edits to apply (", "Uygulanacak bekleyen düzenleme yok (") + timeText() + ")";
        tab->setLastEditStatus(status);
        showToast(status, false);
        return;
    }
    // The list is copied before the work starts, so that edits made in the meantime cannot alter
    // what is being committed.
    auto items = tab->pendingEdits();
    std::size_t n = items.size();
    kit::TanuLanguage language = language_;
    QPointer<VORUdovarViewModel> self(this);
    BytesWork work = [self, items, n, language](const platform::Bytes& bytes) {
        MadeDocument made = madeDocument(core::PDFEditCommitEngine::commit(bytes, items).data);
        return std::function<void(PDFTabDocument&)>([self, made, items, n, language](PDFTabDocument& tab) {
            // Gets the very list that was committed, not the tab's pending list of this moment,
            // which may have changed while the work ran.
            tab.noteEditsBurnt(items);
            // The page map is built from the committed items, so it names the pages these edits
            // redraw.
            tab.replaceDocument(made.document, made.size, true, PendingPageMap::redrawingPagesOf(items), made.shown);
            std::string time = self->timeText();
            std::string status =
                tanuText(fmt::format("✓ Applied {} vector edit(s) — press Ctrl+S to save ({})", n, time),
                         fmt::format("✓ {} vektör düzenleme PDF'e işlendi — diske kaydetmek için Ctrl+S ({})", n, time),
                         language);
            tab.setLastEditStatus(status);
            emit self->changed();
            self->showToast(status, false);
        });
    };
    workOnShownBytes(tanuText(fmt::format("Applying {} vector edit(s) to PDF…", n),
                              fmt::format("{} vektör düzenleme PDF'e işleniyor…", n)),
                     tab, std::move(work));
}

} // namespace tanu::studio
