/*
 * Carries the model's state to the page canvas and the canvas's actions back to the model. Change
 * signals from the model, its search and its editing store are gathered into one queued refresh(),
 * which builds a CanvasState, gives its document to the picture source and then the whole state to
 * the canvas, if there is one. So that pictures survive an edit, state() remembers the tab,
 * revision and page count last shown and describes a later revision by where its pages came from.
 */
#include "app/Views/StudioCanvasBridge.h"

#include "app/Models/VORUdovarViewModel.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace tanu::app {

StudioCanvasBridge::StudioCanvasBridge(studio::VORUdovarViewModel& model, std::shared_ptr<PagePictureSource> pictures,
                                       QObject* parent)
    : QObject(parent), model_(model), pictures_(std::move(pictures))
{
    // However many changes one turn of the event loop makes, the canvas is
    // refreshed once, after them.
    auto refreshSoon = [this] {
        if (refreshPending_)
            return;
        refreshPending_ = true;
        // Queued, so it runs after the present event is handled; refresh() clears the flag again.
        QMetaObject::invokeMethod(this, &StudioCanvasBridge::refresh, Qt::QueuedConnection);
    };
    connect(&model_, &studio::VORUdovarViewModel::changed, this, refreshSoon);
    connect(&model_.search(), &studio::StudioSearchStore::changed, this, refreshSoon);
    connect(&model_.editing(), &studio::StudioEditingStore::changed, this, refreshSoon);
    // The search reads the pages with the window's readers too, behind the
    // pictures.
    model_.search().lendReaders(pictures_->readerBudget(),
                                [source = std::weak_ptr(pictures_)](std::shared_ptr<const platform::Bytes> bytes,
                                                                    studio::StudioSearchStore::Step step) {
                                    // Held weakly, so the search does not keep the picture source
                                    // alive; a step that arrives after the source is gone is
                                    // dropped without being run.
                                    if (auto pictures = source.lock())
                                        pictures->readInSteps(std::move(bytes), std::move(step));
                                });
}

void StudioCanvasBridge::setCanvas(PdfCanvasItem* canvas)
{
    if (canvas_ == canvas)
        return;
    canvas_ = canvas;
    // A new canvas (a theme change or an unlock makes one) loads afresh.
    shownTab_.reset();
    if (canvas_) {
        // Both are given before the refresh below, so the canvas has its pictures and actions when
        // its first state arrives.
        canvas_->setPictureSource(pictures_);
        canvas_->setActions(this);
    }
    emit canvasChanged();
    refresh();
}

std::vector<CanvasPageOrigin> StudioCanvasBridge::pageOrigins(const std::optional<studio::PendingPageMap>& map,
                                                              int oldCount, int newCount)
{
    // A negative count is taken as 0, since as a size it would be huge. Entries not set below keep
    // their default, which is what a page without an old counterpart gets.
    std::vector<CanvasPageOrigin> origins(size_t(std::max(newCount, 0)));
    if (!map) {
        // Changed in ways not told: every page shows its old picture until
        // it is drawn again.
        for (int p = 0; p < std::min(oldCount, newCount); ++p)
            origins[size_t(p)] = {p, false};
        return origins;
    }
    // The map leads from old pages to new ones, so the old ones are walked; a deleted page has no
    // new index and is skipped.
    for (int old = 0; old < oldCount; ++old) {
        auto now = map->newIndex(old);
        if (!now || *now < 0 || *now >= newCount)
            continue;
        // Four quarter turns leave a page as it was. A turn the other way counts too, as -1 % 4 is
        // -1 in C++.
        const bool turned = map->quarterTurns && map->quarterTurns(old) % 4 != 0;
        const bool redrawn = map->redrawn && map->redrawn(old);
        // The flag says that the old picture is still right. Deleting the middle one of three
        // pages, with no turns or redraws, gives {0, true} and {2, true}.
        origins[size_t(*now)] = {old, !turned && !redrawn};
    }
    return origins;
}

CanvasState StudioCanvasBridge::state()
{
    CanvasState state;
    studio::PDFTabDocument* tab = model_.activeTab();
    if (!tab || !tab->document() || tab->isLocked()) {
        // Forgetting the tab makes its document load afresh once it can be shown again, for
        // instance after an unlock.
        shownTab_.reset();
        return state;
    }
    // New bytes (a new document, a revision, a mended page tree) are loaded
    // anew; a revision of the same tab keeps the pictures of its unchanged pages.
    // Never made here: until they are at hand the pages wait, the window answers.
    std::shared_ptr<const platform::Bytes> bytes = tab->shownBytesAtHand();
    const bool sameTab = shownTab_ && *shownTab_ == tab->id();
    // Bytes are compared by pointer, not content: another object at the same revision counts as a
    // new document and gets a new identity.
    if (!sameTab || (tab->revision() == shownRevision_ && bytes != document_.bytes)) {
        shownTab_ = tab->id();
        document_ = {pictures_->newIdentity(), tab->revision(), std::move(bytes), -1, nullptr};
    } else if (tab->revision() != shownRevision_) {
        document_.originRevision = document_.revision;
        // The last page map is taken to cover one step only. From shown revision 4 to 5 it is
        // used; from 4 to 7 it would miss steps, so no map is passed and pages are matched by
        // index.
        document_.origins = std::make_shared<const std::vector<CanvasPageOrigin>>(
            pageOrigins(tab->revision() == shownRevision_ + 1 ? tab->lastPageMap() : std::nullopt, shownPageCount_,
                        tab->pageCount()));
        document_.revision = tab->revision();
        document_.bytes = std::move(bytes);
    }
    // Set last, because the branches above compare with the values shown before and pageOrigins()
    // needs the old page count.
    shownRevision_ = tab->revision();
    shownPageCount_ = tab->pageCount();
    state.document = document_;
    state.activePageIndex = tab->activePageIndex();
    state.zoomFactor = tab->zoomFactor();
    for (const auto& match : model_.search().searchMatches())
        state.searchMatches.push_back({match.pageIndex, match.rects});
    state.activeMatchIndex = model_.search().activeMatchIndex();
    state.isRedactionMode = model_.editing().isRedactionMode();
    state.pendingRedactions = tab->pendingRedactions();
    state.isEditMode = model_.editing().isEditMode();
    state.activeEditTool = model_.editing().activeEditTool();
    state.pendingEdits = tab->pendingEdits();
    state.selectedEditID = tab->selectedEditID();
    return state;
}

void StudioCanvasBridge::refresh()
{
    // Cleared before the work, so that a change signalled during it queues another refresh instead
    // of being lost.
    refreshPending_ = false;
    // A call from inside show() or the canvas's refresh() returns here instead of recursing.
    if (refreshing_)
        return;
    refreshing_ = true;
    const CanvasState now = state();
    // The thumbnails follow the active tab with or without a canvas.
    pictures_->show(now.document);
    if (canvas_)
        canvas_->refresh(now);
    refreshing_ = false;
}

void StudioCanvasBridge::copySelection()
{
    if (canvas_)
        canvas_->copySelection();
}

std::optional<core::PDFEditItem>
StudioCanvasBridge::makeEditItem(core::PDFEditTool tool, int pageIndex, const platform::Rect& rect,
                                 const std::vector<std::vector<core::PDFNormalizedPoint>>& strokes,
                                 std::optional<core::PDFNormalizedPoint> startPoint,
                                 std::optional<core::PDFNormalizedPoint> endPoint)
{
    return model_.makeEditItem(tool, pageIndex, rect, strokes, startPoint, endPoint);
}

void StudioCanvasBridge::addEditItem(const core::PDFEditItem& item)
{
    model_.addEditItem(item);
}
void StudioCanvasBridge::selectEditItem(std::optional<platform::Uuid> id)
{
    model_.selectEditItem(id);
}
void StudioCanvasBridge::updateEditItem(const core::PDFEditItem& item, bool recordUndo)
{
    model_.updateEditItem(item, recordUndo);
}
void StudioCanvasBridge::deleteSelectedEdit()
{
    model_.deleteSelectedEdit();
}
void StudioCanvasBridge::addRedaction(const core::RedactionRegion& region)
{
    model_.addRedaction(region);
}
void StudioCanvasBridge::goToPage(int index)
{
    model_.goToPage(index);
}

void StudioCanvasBridge::setZoomFactor(double zoom)
{
    // The zoom belongs to the tab, not to the canvas, so it survives a change of canvas; without a
    // tab it is dropped.
    if (studio::PDFTabDocument* tab = model_.activeTab())
        tab->setZoomFactor(zoom);
}

void StudioCanvasBridge::openUrl(const std::string& url)
{
    // An address the canvas's own test does not accept is ignored without a message.
    if (PdfCanvasItem::isOpenableUrl(url))
        QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void StudioCanvasBridge::copyText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

} // namespace tanu::app
