#pragma once

#include "app/Models/AIChatMessage.h"
#include "app/Models/PendingPageMap.h"
#include "core/Models/CompressionStats.h"
#include "core/Models/PDFDiffReport.h"
#include "core/Models/PDFEditItem.h"
#include "core/Models/RedactionRegion.h"
#include "platform/crypto/Uuid.h"
#include "platform/io/Bytes.h"
#include "platform/pdf/PdfDocument.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tanu::studio {

// One open document tab: the document, its file and size, the current page
// and zoom, the dirty flag and revision, the queued redactions, the pending
// vector edits with their selection and undo history, the last tool results
// and the assistant conversation.
//
// The document changes only through replaceDocument() (a new document) or
// bumpRevision() (changed in place); both keep the active page in range and
// add one to the revision. Every assignment of a published value emits
// changed(), equal values too. Main thread only, the document too: a worker
// never reads or changes it, but works on a document of its own, opened from
// shownBytes(), and what it makes comes back as values (a new document with
// its bytes, through replaceDocument()).
//
// A document opened in the background (PdfDocument::openInBackground) is
// shown while its page tree is read: the page count is the one the tree
// declares and the pages shown are the file's own, until noteStructure()
// finds the tree read. Whatever needs the pages waits for it.
class PDFTabDocument : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString id READ idText CONSTANT)
    Q_PROPERTY(QString title READ titleText NOTIFY changed)
    Q_PROPERTY(QString sourcePath READ sourcePathText NOTIFY changed)
    Q_PROPERTY(qint64 byteCount READ byteCount NOTIFY changed)
    Q_PROPERTY(int activePageIndex READ activePageIndex WRITE setActivePageIndex NOTIFY changed)
    Q_PROPERTY(double zoomFactor READ zoomFactor WRITE setZoomFactor NOTIFY changed)
    Q_PROPERTY(bool isDirty READ isDirty NOTIFY changed)
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY changed)
    Q_PROPERTY(bool canUndoEdit READ canUndoEdit NOTIFY changed)
    Q_PROPERTY(bool canRedoEdit READ canRedoEdit NOTIFY changed)
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY changed)
    Q_PROPERTY(int pendingEditCount READ pendingEditCount NOTIFY changed)
    Q_PROPERTY(int pendingRedactionCount READ pendingRedactionCount NOTIFY changed)
    Q_PROPERTY(QString selectedEditID READ selectedEditIDText NOTIFY changed)
    Q_PROPERTY(QString lastEditStatus READ lastEditStatusText NOTIFY changed)
    Q_PROPERTY(QString lastOCRText READ lastOCRTextText NOTIFY changed)
    Q_PROPERTY(QString diffTargetTitle READ diffTargetTitleText NOTIFY changed)
    Q_PROPERTY(int lastOCRLineCount READ lastOCRLineCountValue NOTIFY changed)
    Q_PROPERTY(QVariantList pendingEditList READ pendingEditList NOTIFY changed)
    Q_PROPERTY(QVariantList redactionList READ redactionList NOTIFY changed)
    Q_PROPERTY(QVariantList aiMessageList READ aiMessageList NOTIFY changed)
    Q_PROPERTY(QVariantMap compressionStats READ compressionStatsMap NOTIFY changed)
    Q_PROPERTY(QVariantMap diffSummary READ diffSummaryMap NOTIFY changed)

  public:
    static constexpr std::size_t maxUndoSnapshots = 50;
    using EditList = std::vector<core::PDFEditItem>;

    PDFTabDocument(platform::Uuid id, std::string title, std::optional<std::filesystem::path> sourceURL,
                   std::shared_ptr<platform::PdfDocument> document, std::int64_t byteCount, bool isDirty);
    ~PDFTabDocument() override;

    // A shared tab as the model holds it. Jobs keep their tab alive past its
    // close and may let go of it on a worker thread: the object itself is
    // then deleted on its own thread, through the event loop.
    // `bytes` as for replaceDocument().
    static std::shared_ptr<PDFTabDocument> create(platform::Uuid id, std::string title,
                                                  std::optional<std::filesystem::path> sourceURL,
                                                  std::shared_ptr<platform::PdfDocument> document,
                                                  std::int64_t byteCount, bool isDirty,
                                                  std::shared_ptr<const platform::Bytes> bytes = {});

    const platform::Uuid& id() const { return id_; }
    const std::string& title() const { return title_; }
    const std::optional<std::filesystem::path>& sourceURL() const { return sourceURL_; }
    // The document shown. The pointer changes with replaceDocument(); the
    // object changes in place before bumpRevision().
    const std::shared_ptr<platform::PdfDocument>& document() const { return document_; }
    std::int64_t byteCount() const { return byteCount_; }
    int activePageIndex() const { return activePageIndex_; }
    double zoomFactor() const { return zoomFactor_; }
    bool isDirty() const { return isDirty_; }
    int revision() const { return revision_; }
    const std::vector<core::RedactionRegion>& pendingRedactions() const { return pendingRedactions_; }
    const EditList& pendingEdits() const { return pendingEdits_; }
    const std::optional<platform::Uuid>& selectedEditID() const { return selectedEditID_; }
    const std::optional<std::string>& lastEditStatus() const { return lastEditStatus_; }
    const std::optional<core::CompressionStats>& lastCompressionStats() const { return lastCompressionStats_; }
    const std::optional<int>& lastOCRLineCount() const { return lastOCRLineCount_; }
    const std::optional<std::string>& lastOCRText() const { return lastOCRText_; }
    const std::optional<core::PDFDiffReport>& diffReport() const { return diffReport_; }
    const std::optional<std::string>& diffTargetTitle() const { return diffTargetTitle_; }
    const std::vector<AIChatMessage>& aiMessages() const { return aiMessages_; }
    const std::deque<EditList>& editUndoStack() const { return editUndoStack_; }
    const std::deque<EditList>& editRedoStack() const { return editRedoStack_; }
    // The password-protected document the tab was opened with, if any: saving
    // gives whatever document the tab holds by then the same protection.
    const std::shared_ptr<const platform::PdfDocument>& protectionSource() const { return protectionSource_; }

    bool isLocked() const { return document_ && document_->isLocked(); }
    // Does not wait for the page tree (see PdfDocument::knownPageCount).
    int pageCount() const { return document_ ? document_->knownPageCount() : 0; }
    // The bytes the canvas and the thumbnails show, made once per document
    // and revision and shared. While the page tree is read, the file's own
    // bytes when the document will give them (so that showing a page does
    // not wait); once it is read, the same object unless the tree was
    // mended. None for a locked document or bytes that cannot be made.
    std::shared_ptr<const platform::Bytes> shownBytes() const;
    // shownBytes() for the window, which must not wait for them: the bytes
    // when they are at hand (made before, or the file's own), else none for
    // now. For a document as it was opened (one that is repaired or
    // protected, whose bytes are written anew) they are then made on the
    // studio's worker pool from a copy of it (PdfDocument::reopening), and
    // changed() tells when they are there; a document changed in place since
    // has them made here, as shownBytes() does.
    std::shared_ptr<const platform::Bytes> shownBytesAtHand();
    // Takes note of the page tree once it is read: the page count and the
    // active page as it has them (changed() is emitted once). False when
    // the tree is unreadable, or when the document the tab was made with
    // has no pages or pages that cannot be read (a file cut off after its
    // page tree): the tab is to be given up, as a file that does not open.
    bool noteStructure();
    bool hasNotedStructure() const { return structureNoted_; }
    bool canUndoEdit() const { return !editUndoStack_.empty(); }
    bool canRedoEdit() const { return !editRedoStack_.empty(); }
    // Dirty, pending edits, queued redactions (leaving with queued boxes
    // would leave the content they were meant to hide), or a change of the
    // document asked for that has not landed yet.
    bool hasUnsavedChanges() const
    {
        return isDirty_ || !pendingEdits_.empty() || !pendingRedactions_.empty() || changesUnderway_ > 0;
    }
    // A change of the document is asked for (begin) and has landed or failed (end).
    void beginChange();
    void endChange();
    int pendingEditCount() const { return static_cast<int>(pendingEdits_.size()); }
    int pendingRedactionCount() const { return static_cast<int>(pendingRedactions_.size()); }

    // Plain state the operations set (each emits changed()).
    void setTitle(std::string title);
    void setSourceURL(std::optional<std::filesystem::path> url);
    void setByteCount(std::int64_t count);
    void setActivePageIndex(int index);
    void setZoomFactor(double zoom);
    void setPendingRedactions(std::vector<core::RedactionRegion> regions);
    void setPendingEdits(EditList edits);
    void setSelectedEditID(std::optional<platform::Uuid> id);
    void setLastEditStatus(std::optional<std::string> status);
    void setLastCompressionStats(std::optional<core::CompressionStats> stats);
    void setLastOCRLineCount(std::optional<int> count);
    void setLastOCRText(std::optional<std::string> text);
    void setDiffReport(std::optional<core::PDFDiffReport> report);
    void setDiffTargetTitle(std::optional<std::string> title);
    void appendAIMessage(AIChatMessage message);
    // Text derived from the document (recognised text, the diff, the
    // conversation) is dropped once content was redacted away.
    void clearTextResults();
    // Clears the dirty flag after a successful write; only the save does this.
    void markSaved();

    // Undo history of the pending-edit list (at most 50 snapshots).
    void recordEditSnapshot();
    bool undoPendingEdit();
    bool redoPendingEdit();
    void clearEditHistory();
    // The items `burnt` are in the document now: they leave the pending list
    // (items added or changed since stay) and the history is cleared.
    void noteEditsBurnt(const EditList& burnt);

    // Installs a new document; the pending lists stay. `pages`: how the pages
    // of the document before stand in the new one, when that is known.
    // `bytes`, when given, are the document's bytes (as shownBytes() gives
    // them), made where the document was made.
    void replaceDocument(std::shared_ptr<platform::PdfDocument> document, std::int64_t byteCount, bool markDirty,
                         std::optional<PendingPageMap> pages = std::nullopt,
                         std::shared_ptr<const platform::Bytes> bytes = {});
    // Announces an in-place change of the document.
    void bumpRevision(bool markDirty);
    // The locked document gives way to `document`, the same file opened and
    // unlocked elsewhere, of which `bytes` (none when not made) are the
    // shown bytes; it is the protection later saves take. The tab stays
    // as clean as it was.
    void installUnlocked(std::shared_ptr<platform::PdfDocument> document, std::shared_ptr<const platform::Bytes> bytes);

    // Moves or drops what is pending on the pages after a page operation: the
    // pending edits, the queued redactions and every undo and redo snapshot.
    // The map also tells the next revision step how the pages moved.
    void remapPendingPages(const PendingPageMap& map);
    // How the pages of the revision before this one stand in this one, when
    // the step to it was a page operation (none after any other change).
    const std::optional<PendingPageMap>& lastPageMap() const { return lastPageMap_; }

    QString idText() const;
    QString titleText() const { return QString::fromStdString(title_); }
    // The folder of the tab's file (empty for a document not saved yet).
    std::filesystem::path folder() const { return sourceURL_ ? sourceURL_->parent_path() : std::filesystem::path(); }
    QString sourcePathText() const;
    QString selectedEditIDText() const;
    QString lastEditStatusText() const { return QString::fromStdString(lastEditStatus_.value_or("")); }
    QString lastOCRTextText() const { return QString::fromStdString(lastOCRText_.value_or("")); }
    QString diffTargetTitleText() const { return QString::fromStdString(diffTargetTitle_.value_or("")); }
    // -1 when OCR has not run.
    int lastOCRLineCountValue() const { return lastOCRLineCount_.value_or(-1); }
    // For QML lists: {id, kind, page, label, selected} per pending edit;
    // {id, page, x, y, width, height} per queued box; {id, role, text,
    // isCSVHint} per message; the statistics and the diff's totals (empty
    // maps when there are none).
    QVariantList pendingEditList() const;
    QVariantList redactionList() const;
    QVariantList aiMessageList() const;
    QVariantMap compressionStatsMap() const;
    QVariantMap diffSummaryMap() const;
    // The diff's lines for the diff panel: {page, kind ("added", "removed",
    // "unchanged"), text}, only the changed ones when asked.
    Q_INVOKABLE QVariantList diffLines(bool changedOnly) const;

  signals:
    void changed();
    // After every revision step (replaceDocument, bumpRevision).
    void revisionChanged();

  private:
    void clampActivePage();
    void bumpRevision(bool markDirty, std::shared_ptr<const platform::Bytes> bytes);

    struct ShownBytes {
        const platform::PdfDocument* document = nullptr;
        int revision = 0;
        bool whileReading = false;
        std::shared_ptr<const platform::Bytes> bytes;
    };
    mutable ShownBytes shown_;
    // The revision at which the document was installed: later ones changed it in place.
    int documentRevision_ = 0;
    // The shown bytes being made on a worker (see shownBytesAtHand).
    struct MakingShownBytes {
        const platform::PdfDocument* document = nullptr;
        int revision = -1;
        bool failed = false;
    };
    MakingShownBytes making_;
    void noteShownBytesMade(const platform::PdfDocument* document, int revision,
                            std::shared_ptr<const platform::Bytes> bytes);
    std::optional<PendingPageMap> nextPageMap_;
    std::optional<PendingPageMap> lastPageMap_;
    bool structureNoted_ = false;
    // The tab's first document, read, has no pages or pages that cannot be read.
    bool pagesUnreadable() const;
    // Until the document is replaced: the tab's first document, whose pages
    // noteStructure() checks.
    bool firstDocument_ = true;

    platform::Uuid id_;
    std::string title_;
    std::optional<std::filesystem::path> sourceURL_;
    std::shared_ptr<platform::PdfDocument> document_;
    std::int64_t byteCount_;
    int activePageIndex_ = 0;
    double zoomFactor_ = 1.0;
    bool isDirty_;
    int revision_ = 1;
    int changesUnderway_ = 0;
    std::vector<core::RedactionRegion> pendingRedactions_;
    EditList pendingEdits_;
    std::optional<platform::Uuid> selectedEditID_;
    std::optional<std::string> lastEditStatus_;
    std::optional<core::CompressionStats> lastCompressionStats_;
    std::optional<int> lastOCRLineCount_;
    std::optional<std::string> lastOCRText_;
    std::optional<core::PDFDiffReport> diffReport_;
    std::optional<std::string> diffTargetTitle_;
    std::vector<AIChatMessage> aiMessages_;
    std::deque<EditList> editUndoStack_;
    std::deque<EditList> editRedoStack_;
    std::shared_ptr<const platform::PdfDocument> protectionSource_;
};

} // namespace tanu::studio
