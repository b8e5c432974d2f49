/*
 * Keeps the state of one open PDF tab and announces changes to it. A change of the document ends
 * in bumpRevision(), which clamps the active page, steps the revision, hands over the page map and
 * emits changed(), then revisionChanged(). The bytes to show are cached under the document pointer
 * and the revision, so a new revision outdates the old entry. They are made on the calling thread
 * or on a worker, whose result is queued back and checked against that key. remapPendingPages()
 * has to run before the revision step of its page operation.
 */
#include "app/Models/PDFTabDocument.h"

#include "app/Models/StudioQtValues.h"
#include "app/Models/StudioWorkerPool.h"
#include "kit/Localization/TanuLanguage.h"
#include "platform/system/SystemMemory.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <utility>

namespace tanu::studio {

namespace {

// Taking a document apart takes long for a long file (a tenth of a second
// and more for one of a few thousand pages): the tab's last hold on one is
// let go of on a worker, and what it held goes back to the system. Nothing
// else reads a document nobody holds.
void letGoOnAWorker(std::shared_ptr<platform::PdfDocument> document)
{
    // The lambda owns the pointer and is mutable so that it can reset it inside letGoOfMemory(). A
    // null document queues no work.
    if (document)
        studioWorkerPool().start(
            [document = std::move(document)]() mutable { platform::letGoOfMemory([&document] { document.reset(); }); });
}

} // namespace

PDFTabDocument::PDFTabDocument(platform::Uuid id, std::string title, std::optional<std::filesystem::path> sourceURL,
                               std::shared_ptr<platform::PdfDocument> document, std::int64_t byteCount, bool isDirty)
    : id_(id), title_(std::move(title)), sourceURL_(std::move(sourceURL)), document_(std::move(document)),
      byteCount_(byteCount), isDirty_(isDirty)
{
    // True from the start when there is no document, or when its tree is read and its pages are
    // usable. Otherwise noteStructure() settles it later. firstDocument_ is already true here, so
    // pagesUnreadable() does check the pages.
    structureNoted_ = !document_ || (document_->structureState() == platform::PdfDocument::StructureState::read &&
                                     !pagesUnreadable());
    // Both are 1 now, which marks the document as unchanged since it was opened. An in-place
    // change makes revision_ 2 and leaves this at 1.
    documentRevision_ = revision_;
    if (document_ && document_->isEncrypted())
        protectionSource_ = document_;
}

PDFTabDocument::~PDFTabDocument()
{
    letGoOnAWorker(std::move(document_));
}

std::shared_ptr<PDFTabDocument> PDFTabDocument::create(platform::Uuid id, std::string title,
                                                       std::optional<std::filesystem::path> sourceURL,
                                                       std::shared_ptr<platform::PdfDocument> document,
                                                       std::int64_t byteCount, bool isDirty,
                                                       std::shared_ptr<const platform::Bytes> bytes)
{
    std::shared_ptr<PDFTabDocument> tab(
        new PDFTabDocument(id, std::move(title), std::move(sourceURL), std::move(document), byteCount, isDirty),
        [](PDFTabDocument* tab) { tab->deleteLater(); });
    // The key is read from the tab, because the document argument has been moved from by now.
    if (bytes)
        tab->shown_ = {tab->document_.get(), tab->revision_, false, std::move(bytes)};
    return tab;
}

void PDFTabDocument::setTitle(std::string title)
{
    assignAndAnnounce(*this, title_, std::move(title));
}

void PDFTabDocument::setSourceURL(std::optional<std::filesystem::path> url)
{
    assignAndAnnounce(*this, sourceURL_, std::move(url));
}

void PDFTabDocument::setByteCount(std::int64_t count)
{
    assignAndAnnounce(*this, byteCount_, count);
}

void PDFTabDocument::setActivePageIndex(int index)
{
    assignAndAnnounce(*this, activePageIndex_, index);
}

void PDFTabDocument::setZoomFactor(double zoom)
{
    assignAndAnnounce(*this, zoomFactor_, zoom);
}

void PDFTabDocument::setPendingRedactions(std::vector<core::RedactionRegion> regions)
{
    assignAndAnnounce(*this, pendingRedactions_, std::move(regions));
}

void PDFTabDocument::setPendingEdits(EditList edits)
{
    assignAndAnnounce(*this, pendingEdits_, std::move(edits));
}

void PDFTabDocument::setSelectedEditID(std::optional<platform::Uuid> id)
{
    assignAndAnnounce(*this, selectedEditID_, id);
}

void PDFTabDocument::setLastEditStatus(std::optional<std::string> status)
{
    assignAndAnnounce(*this, lastEditStatus_, std::move(status));
}

void PDFTabDocument::setLastCompressionStats(std::optional<core::CompressionStats> stats)
{
    assignAndAnnounce(*this, lastCompressionStats_, std::move(stats));
}

void PDFTabDocument::setLastOCRLineCount(std::optional<int> count)
{
    assignAndAnnounce(*this, lastOCRLineCount_, count);
}

void PDFTabDocument::setLastOCRText(std::optional<std::string> text)
{
    assignAndAnnounce(*this, lastOCRText_, std::move(text));
}

void PDFTabDocument::setDiffReport(std::optional<core::PDFDiffReport> report)
{
    assignAndAnnounce(*this, diffReport_, std::move(report));
}

void PDFTabDocument::setDiffTargetTitle(std::optional<std::string> title)
{
    assignAndAnnounce(*this, diffTargetTitle_, std::move(title));
}

void PDFTabDocument::appendAIMessage(AIChatMessage message)
{
    aiMessages_.push_back(std::move(message));
    emit changed();
}

void PDFTabDocument::clearTextResults()
{
    // The fields are reset directly, not through their setters, so that changed() goes out once,
    // when all five are empty.
    lastOCRText_.reset();
    lastOCRLineCount_.reset();
    diffReport_.reset();
    diffTargetTitle_.reset();
    aiMessages_.clear();
    emit changed();
}

void PDFTabDocument::markSaved()
{
    isDirty_ = false;
    emit changed();
}

void PDFTabDocument::beginChange()
{
    ++changesUnderway_;
    emit changed();
}

void PDFTabDocument::endChange()
{
    // Changes may overlap: after two begins and one end the count is 1 and the tab still has
    // unsaved changes. The floor at 0 keeps a surplus end from cancelling the next begin, which
    // would otherwise go from -1 to 0 and not count.
    changesUnderway_ = std::max(changesUnderway_ - 1, 0);
    emit changed();
}

// Copies the pending list as it stands, so it has to be called before the list is edited. At 50
// snapshots the oldest is dropped to make room. Nothing is emitted here; the setter that makes the
// edit announces it.
void PDFTabDocument::recordEditSnapshot()
{
    if (editUndoStack_.size() >= maxUndoSnapshots)
        editUndoStack_.pop_front();
    editUndoStack_.push_back(pendingEdits_);
    // A new edit branches off from this state, so the undone states no longer follow it.
    editRedoStack_.clear();
}

bool PDFTabDocument::undoPendingEdit()
{
    if (editUndoStack_.empty())
        return false;
    EditList snapshot = std::move(editUndoStack_.back());
    editUndoStack_.pop_back();
    // The current list has to be saved before the setter overwrites it. With A on the undo stack
    // and B pending, undo leaves A pending and B on the redo stack, and both stacks are already
    // right when changed() goes out.
    editRedoStack_.push_back(pendingEdits_);
    setPendingEdits(std::move(snapshot));
    // The restored list may lack the selected item; the selection must not name an edit that is no
    // longer pending.
    if (selectedEditID_ && std::none_of(pendingEdits_.begin(), pendingEdits_.end(),
                                        [&](const core::PDFEditItem& e) { return e.id() == *selectedEditID_; }))
        setSelectedEditID(std::nullopt);
    return true;
}

bool PDFTabDocument::redoPendingEdit()
{
    if (editRedoStack_.empty())
        return false;
    EditList snapshot = std::move(editRedoStack_.back());
    editRedoStack_.pop_back();
    // No limit check is needed: undo and redo only move a snapshot from one stack to the other, so
    // the two together never hold more than the 50 that recordEditSnapshot() allows.
    editUndoStack_.push_back(pendingEdits_);
    setPendingEdits(std::move(snapshot));
    if (selectedEditID_ && std::none_of(pendingEdits_.begin(), pendingEdits_.end(),
                                        [&](const core::PDFEditItem& e) { return e.id() == *selectedEditID_; }))
        setSelectedEditID(std::nullopt);
    return true;
}

void PDFTabDocument::noteEditsBurnt(const EditList& burnt)
{
    EditList remaining;
    // Items are compared as whole values, not by id, so an edit changed after it was handed over
    // for burning differs from its burnt copy and stays pending.
    for (const auto& item : pendingEdits_)
        if (std::find(burnt.begin(), burnt.end(), item) == burnt.end())
            remaining.push_back(item);
    setPendingEdits(std::move(remaining));
    // An older snapshot could bring burnt items back into the pending list, to be burnt a second
    // time.
    clearEditHistory();
}

void PDFTabDocument::clearEditHistory()
{
    editUndoStack_.clear();
    editRedoStack_.clear();
    // Also emits changed(), which makes the interface read canUndoEdit and canRedoEdit again after
    // the stacks were emptied.
    setSelectedEditID(std::nullopt);
}

void PDFTabDocument::clampActivePage()
{
    int count = pageCount();
    // With 5 pages an index of 7 becomes 4; with no pages the index becomes 0, not -1.
    if (activePageIndex_ >= count)
        setActivePageIndex(std::max(count - 1, 0));
}

std::shared_ptr<const platform::Bytes> PDFTabDocument::shownBytes() const
{
    if (!document_ || document_->isLocked())
        return {};
    bool reading = document_->structureState() == platform::PdfDocument::StructureState::reading;
    // An entry counts only for this very document at this revision, and only if it holds bytes.
    // One made after the tree was read is final; one made during reading is good while reading
    // lasts.
    if (shown_.document == document_.get() && shown_.revision == revision_ && shown_.bytes) {
        if (!shown_.whileReading || reading)
            return shown_.bytes;
        // The file's own bytes are shown: they stay unless the tree was mended.
        shown_.whileReading = false;
        if (document_->givesOpenedBytes())
            return shown_.bytes;
    }
    // The key is stored first with no bytes. If making them throws, the entry stays empty, the
    // caller gets null, and the next call tries again.
    shown_ = {document_.get(), revision_, reading, nullptr};
    try {
        // While the tree is being read, the opened bytes are preferred because they can be had
        // without waiting for it.
        if (reading && document_->givesOpenedBytes())
            shown_.bytes = std::make_shared<const platform::Bytes>(document_->openedBytes());
        else
            shown_.bytes = std::make_shared<const platform::Bytes>(document_->bytes());
    } catch (const std::exception&) {
    }
    return shown_.bytes;
}

std::shared_ptr<const platform::Bytes> PDFTabDocument::shownBytesAtHand()
{
    if (!document_ || document_->isLocked())
        return {};
    // Made already, the file's own bytes (copied at once), or a document
    // changed in place (written here, as it was changed here).
    const bool made =
        shown_.document == document_.get() && shown_.revision == revision_ && shown_.bytes && !shown_.whileReading;
    // revision_ differs from documentRevision_ only after an in-place change. Such a document
    // cannot be made anew from a reopened copy, which would lack the change, so its bytes are
    // written here.
    if (made || document_->givesOpenedBytes() || revision_ != documentRevision_)
        return shownBytes();
    // One job per document and revision: repeated calls while it runs get null and start no second
    // one. After a failed job the bytes are tried on this thread instead.
    if (making_.document == document_.get() && making_.revision == revision_)
        return making_.failed ? shownBytes() : nullptr;
    making_ = {document_.get(), revision_, false};
    QPointer<PDFTabDocument> self(this);
    // The worker opens its own copy from the reopening value taken here. The raw document pointer
    // goes along only as a key to compare, and is not dereferenced on the worker.
    studioWorkerPool().start(
        [self, reopening = document_->reopening(), document = document_.get(), revision = revision_] {
            std::shared_ptr<const platform::Bytes> bytes;
            try {
                // A copy that does not open, or an exception, leaves the bytes null, which
                // noteShownBytesMade() records as a failure.
                if (std::unique_ptr<platform::PdfDocument> copy = reopening.open())
                    bytes = std::make_shared<const platform::Bytes>(copy->bytes());
            } catch (const std::exception&) {
            }
            // Checked on the main thread: the tab may be gone by then.
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app,
                    [self, document, revision, bytes = std::move(bytes)]() mutable {
                        if (self)
                            self->noteShownBytesMade(document, revision, std::move(bytes));
                    },
                    Qt::QueuedConnection);
        });
    return nullptr;
}

void PDFTabDocument::noteShownBytesMade(const platform::PdfDocument* document, int revision,
                                        std::shared_ptr<const platform::Bytes> bytes)
{
    // Drops a result that came too late. If the job began at revision 1 and the document has since
    // moved to 2, its bytes would show the old content under the new revision.
    if (document != document_.get() || revision != revision_ || making_.document != document ||
        making_.revision != revision)
        return;
    if (bytes)
        shown_ = {document_.get(), revision_, false, std::move(bytes)};
    else
        making_.failed = true;
    // Emitted after a failure too: the window asks again, and shownBytesAtHand() then falls back
    // to shownBytes().
    emit changed();
}

bool PDFTabDocument::noteStructure()
{
    if (structureNoted_)
        return true;
    if (!document_) {
        structureNoted_ = true;
        return true;
    }
    switch (document_->structureState()) {
    case platform::PdfDocument::StructureState::reading:
        // True here means only that nothing is wrong so far. structureNoted_ stays false, so a
        // later call looks again.
        return true;
    case platform::PdfDocument::StructureState::unreadable:
        return false;
    case platform::PdfDocument::StructureState::read:
        break;
    }
    if (pagesUnreadable())
        return false;
    // Set before the signals go out, so that a listener calling back in returns at the top instead
    // of announcing again.
    structureNoted_ = true;
    clampActivePage();
    emit changed();
    return true;
}

bool PDFTabDocument::pagesUnreadable() const
{
    // The callers make sure document_ is not null. A locked document is not judged, and after
    // replaceDocument() the answer is always false.
    return firstDocument_ && !document_->isLocked() && (document_->pageCount() == 0 || !document_->pagesAreReadable());
}

void PDFTabDocument::replaceDocument(std::shared_ptr<platform::PdfDocument> document, std::int64_t byteCount,
                                     bool markDirty, std::optional<PendingPageMap> pages,
                                     std::shared_ptr<const platform::Bytes> bytes)
{
    // Overwrites only when a map is given, so one left by remapPendingPages() for this same step
    // survives.
    if (pages)
        nextPageMap_ = std::move(pages);
    std::shared_ptr<platform::PdfDocument> before = std::exchange(document_, std::move(document));
    // The new document starts un-noted, and noteStructure() notes it at once if its tree is read.
    // firstDocument_ is cleared beforehand so that its pages are not put to the check meant for a
    // newly opened file.
    structureNoted_ = false;
    firstDocument_ = false;
    noteStructure();
    emit changed();
    setByteCount(byteCount);
    // The number bumpRevision() is about to assign, set beforehand because listeners run inside
    // that call. From revision 3 both end at 4, so the document counts as unchanged since it was
    // installed.
    documentRevision_ = revision_ + 1;
    bumpRevision(markDirty, std::move(bytes));
    // After the new revision is announced: nothing shown holds on to it.
    letGoOnAWorker(std::move(before));
}

void PDFTabDocument::installUnlocked(std::shared_ptr<platform::PdfDocument> document,
                                     std::shared_ptr<const platform::Bytes> bytes)
{
    // Copied before the next statement moves the pointer away.
    protectionSource_ = document;
    std::shared_ptr<platform::PdfDocument> before = std::exchange(document_, std::move(document));
    emit changed();
    documentRevision_ = revision_ + 1;
    bumpRevision(false, std::move(bytes));
    letGoOnAWorker(std::move(before));
}

void PDFTabDocument::bumpRevision(bool markDirty)
{
    bumpRevision(markDirty, nullptr);
}

void PDFTabDocument::bumpRevision(bool markDirty, std::shared_ptr<const platform::Bytes> bytes)
{
    // Comes before the revision signals, so that listeners do not find an active page beyond the
    // end of a shortened document.
    clampActivePage();
    if (markDirty) {
        isDirty_ = true;
        emit changed();
    }
    ++revision_;
    // Known before the revision is announced, so that nothing makes them anew.
    if (bytes)
        shown_ = {document_.get(), revision_, false, std::move(bytes)};
    // The map is used up by this step: lastPageMap_ describes the move to this revision alone, and
    // a following step without a map of its own resets it to none.
    lastPageMap_ = std::exchange(nextPageMap_, std::nullopt);
    emit changed();
    emit revisionChanged();
}

void PDFTabDocument::remapPendingPages(const PendingPageMap& map)
{
    // Kept for the next bumpRevision(), which publishes it as lastPageMap().
    nextPageMap_ = map;
    auto remapEdits = [&](EditList& list) {
        EditList kept;
        kept.reserve(list.size());
        // apply() adjusts the item to its new page and returns false when it is to be dropped. The
        // order of the kept items does not change.
        for (auto& item : list)
            if (map.apply(item))
                kept.push_back(std::move(item));
        list = std::move(kept);
    };
    // Works on a copy, so that the pending list changes only through its setter. The snapshots are
    // remapped before that setter emits; otherwise an undo could restore edits with page numbers
    // from before the operation.
    EditList edits = pendingEdits_;
    remapEdits(edits);
    for (auto& snapshot : editUndoStack_)
        remapEdits(snapshot);
    for (auto& snapshot : editRedoStack_)
        remapEdits(snapshot);
    std::vector<core::RedactionRegion> regions;
    for (auto region : pendingRedactions_)
        if (map.apply(region))
            regions.push_back(region);
    setPendingEdits(std::move(edits));
    setPendingRedactions(std::move(regions));
    if (selectedEditID_ && std::none_of(pendingEdits_.begin(), pendingEdits_.end(),
                                        [&](const core::PDFEditItem& e) { return e.id() == *selectedEditID_; }))
        setSelectedEditID(std::nullopt);
}

QString PDFTabDocument::idText() const
{
    return QString::fromStdString(id_.uuidString());
}

QString PDFTabDocument::sourcePathText() const
{
    return sourceURL_ ? QString::fromStdString(sourceURL_->string()) : QString();
}

QString PDFTabDocument::selectedEditIDText() const
{
    return selectedEditID_ ? QString::fromStdString(selectedEditID_->uuidString()) : QString();
}

QVariantList PDFTabDocument::pendingEditList() const
{
    QVariantList list;
    for (const auto& item : pendingEdits_) {
        // The label is built in the language current at this call. With no selection the optional
        // equals no id, so every row has selected false.
        list.append(QVariantMap{{"id", qtext(item.id().uuidString())},
                                {"kind", qtext(core::rawValue(item.kind))},
                                {"page", static_cast<int>(item.pageIndex)},
                                {"label", qtext(item.summaryLabel(kit::TanuLanguage::current()))},
                                {"selected", selectedEditID_ == item.id()}});
    }
    return list;
}

QVariantList PDFTabDocument::redactionList() const
{
    QVariantList list;
    for (const auto& region : pendingRedactions_)
        list.append(QVariantMap{{"id", qtext(region.id.uuidString())},
                                {"page", static_cast<int>(region.pageIndex)},
                                {"x", region.normalizedRect.x},
                                {"y", region.normalizedRect.y},
                                {"width", region.normalizedRect.width},
                                {"height", region.normalizedRect.height}});
    return list;
}

QVariantList PDFTabDocument::aiMessageList() const
{
    QVariantList list;
    for (const auto& message : aiMessages_) {
        // Any role other than user and assistant is given out as "error".
        const char* role = message.role == AIChatMessage::Role::user        ? "user"
                           : message.role == AIChatMessage::Role::assistant ? "assistant"
                                                                            : "error";
        list.append(QVariantMap{{"id", qtext(message.id.uuidString())},
                                {"role", QString(role)},
                                {"text", qtext(message.text)},
                                {"isCSVHint", message.isCSVHint}});
    }
    return list;
}

QVariantMap PDFTabDocument::compressionStatsMap() const
{
    if (!lastCompressionStats_)
        return {};
    const auto& s = *lastCompressionStats_;
    return {{"originalBytes", static_cast<qint64>(s.originalBytes)},
            {"compressedBytes", static_cast<qint64>(s.compressedBytes)},
            {"pageCount", static_cast<qint64>(s.pageCount)},
            {"savingsPercent", s.savingsPercent()},
            {"metadataScrubbed", s.metadataScrubbed}};
}

QVariantMap PDFTabDocument::diffSummaryMap() const
{
    // An empty map means that no comparison exists; a comparison without differences gives a
    // filled map with added and removed at 0.
    if (!diffReport_)
        return {};
    return {{"added", static_cast<qint64>(diffReport_->totalAdded())},
            {"removed", static_cast<qint64>(diffReport_->totalRemoved())},
            {"leftPageCount", static_cast<qint64>(diffReport_->leftPageCount)},
            {"rightPageCount", static_cast<qint64>(diffReport_->rightPageCount)}};
}

QVariantList PDFTabDocument::diffLines(bool changedOnly) const
{
    QVariantList list;
    if (!diffReport_)
        return list;
    for (const auto& page : diffReport_->pages)
        for (const auto& segment : page.segments()) {
            using Kind = core::PDFDiffSegment::Kind;
            // Of an unchanged, a removed and an added line, changedOnly keeps the last two, in the
            // report's order. An empty list can therefore mean no report or no changes;
            // diffSummaryMap() tells the two apart.
            if (changedOnly && segment.kind == Kind::unchanged)
                continue;
            const char* kind = segment.kind == Kind::added     ? "added"
                               : segment.kind == Kind::removed ? "removed"
                                                               : "unchanged";
            list.append(QVariantMap{
                {"page", static_cast<int>(page.pageIndex())}, {"kind", QString(kind)}, {"text", qtext(segment.line)}});
        }
    return list;
}

} // namespace tanu::studio
