#pragma once

#include "app/Models/PDFFileDialogs.h"
#include "app/Models/PDFInspectorTab.h"
#include "app/Models/PDFReadingTheme.h"
#include "app/Models/PDFTabDocument.h"
#include "app/Models/StudioAssistant.h"
#include "app/Models/StudioAssistantStore.h"
#include "app/Models/StudioEditingStore.h"
#include "app/Models/StudioJobStore.h"
#include "app/Models/StudioPagesStore.h"
#include "app/Models/StudioSearchStore.h"
#include "app/Models/StudioToolsStore.h"
#include "app/Models/StudioWorkspace.h"
#include "core/Models/PDFEditTool.h"
#include "core/Models/PDFExportFormat.h"
#include "kit/Localization/TanuLanguage.h"
#include "kit/Utilities/TanuAppVersion.h"
#include "platform/prefs/Preferences.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tanu::kit {
class TanuAppLogger;
}

namespace tanu::studio {

// The studio's one model: the open tabs and the active one and the window's
// own settings (inspector, theme, language, panes, sheets, drop target),
// with every operation on documents, pages, edits and tools. The areas —
// the search, the jobs and the toast, the assistant, the editing, the
// pages, the tools — each hold their state and announce its changes
// themselves; the operations read and set them.
//
// Main thread only. Every assignment of a published value of the model
// emits changed() (equal values too); the active tab's changed() is
// forwarded as the model's own. Long engine work runs as a job: at most one
// at a time, on a worker thread with a copy of the document's bytes, its
// result installed on the main thread into the tab that was active when it
// started.
//
// A tab's document is read and changed on the main thread only. What changes
// it — the page operations, the metadata, a save — is done to a document of
// the worker's own, opened from the tab's shown bytes: the worker changes
// it, serialises and checks it, and hands it back with its bytes as values;
// the tab shows the pages as they were until then. The tools do the same
// with the tab's shown bytes, and make their result's bytes on the worker
// too. Jobs and steps asked for while a job runs (isBusy) queue behind it,
// in the order asked for, so each starts from the result of the one before;
// a failed step leaves the tab as it was.
class VORUdovarViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<QObject*> tabList READ tabList NOTIFY changed)
    // The areas of the studio, each with its own announcement.
    Q_PROPERTY(tanu::studio::StudioSearchStore* search READ searchStore CONSTANT)
    Q_PROPERTY(tanu::studio::StudioJobStore* jobs READ jobStore CONSTANT)
    Q_PROPERTY(tanu::studio::StudioAssistantStore* assistant READ assistantStore CONSTANT)
    Q_PROPERTY(tanu::studio::StudioEditingStore* editing READ editingStore CONSTANT)
    Q_PROPERTY(tanu::studio::StudioPagesStore* pages READ pagesStore CONSTANT)
    Q_PROPERTY(tanu::studio::StudioToolsStore* tools READ toolsStore CONSTANT)
    Q_PROPERTY(QObject* activeTab READ activeTabObject NOTIFY changed)
    Q_PROPERTY(QString activeTabID READ activeTabIDText NOTIFY changed)
    Q_PROPERTY(QString selectedInspector READ selectedInspectorText WRITE setSelectedInspectorText NOTIFY changed)
    Q_PROPERTY(QString readingTheme READ readingThemeText WRITE setReadingThemeText NOTIFY changed)
    Q_PROPERTY(QString language READ languageText NOTIFY changed)
    Q_PROPERTY(bool isSidebarVisible READ isSidebarVisible WRITE setIsSidebarVisible NOTIFY changed)
    Q_PROPERTY(bool isInspectorVisible READ isInspectorVisible WRITE setIsInspectorVisible NOTIFY changed)
    Q_PROPERTY(bool isCompressionSheetPresented READ isCompressionSheetPresented WRITE setIsCompressionSheetPresented
                   NOTIFY changed)
    Q_PROPERTY(bool showVersionLogsSheet READ showVersionLogsSheet WRITE setShowVersionLogsSheet NOTIFY changed)
    Q_PROPERTY(bool isDropTargeted READ isDropTargeted WRITE setIsDropTargeted NOTIFY changed)
  public:
    using Strokes = StudioEditingStore::Strokes;
    using TabPointer = std::shared_ptr<PDFTabDocument>;

    // What the model talks to: dialogs, the desktop and clock, the document
    // assistant and the preferences store. Missing parts get the system ones
    // (dialogs: a stand-in that cancels everything).
    struct Services {
        std::shared_ptr<PDFFileDialogs> dialogs;
        std::shared_ptr<StudioWorkspace> workspace;
        std::shared_ptr<StudioAssistant> assistant;
        std::shared_ptr<platform::Preferences> preferences;
        kit::TanuAppVersion appVersion{"1.0.0", "101"};
        // How long a toast stays (the studio's 3.6 seconds unless a test says otherwise).
        int toastMilliseconds = 3600;
        // Where an opened file's page tree is read (a thread pool of its own
        // unless a test says otherwise); must run the work once, off the
        // main thread.
        platform::PdfDocument::BackgroundStart startReading;
    };

    explicit VORUdovarViewModel(Services services, QObject* parent = nullptr);
    ~VORUdovarViewModel() override;

    // The program's one instance, made on first use with the system services.
    static VORUdovarViewModel& shared();

    // ---- State --------------------------------------------------------------
    const std::vector<TabPointer>& tabs() const { return tabs_; }
    const std::optional<platform::Uuid>& activeTabID() const { return activeTabID_; }
    // The tab of activeTabID, else the first tab, else none.
    PDFTabDocument* activeTab() const;
    TabPointer activeTabPointer() const;
    PDFTabDocument* tab(const platform::Uuid& id) const;

    PDFInspectorTab selectedInspector() const { return selectedInspector_; }
    void setSelectedInspector(PDFInspectorTab tab);
    PDFReadingTheme readingTheme() const { return readingTheme_; }
    void setReadingTheme(PDFReadingTheme theme);
    kit::TanuLanguage language() const { return language_; }
    // The text search in the active tab.
    StudioSearchStore& search() const { return *search_; }
    StudioSearchStore* searchStore() const { return search_; }
    // The running job and the toast.
    StudioJobStore& jobs() const { return *jobs_; }
    StudioJobStore* jobStore() const { return jobs_; }
    // The document assistant's settings and requests.
    StudioAssistantStore& assistant() const { return *assistant_; }
    StudioAssistantStore* assistantStore() const { return assistant_; }
    // The edit and redaction modes, the edit tool and the edit inspector's values.
    StudioEditingStore& editing() const { return *editing_; }
    StudioEditingStore* editingStore() const { return editing_; }
    // The page operations' inputs and the thumbnail under the pointer.
    StudioPagesStore& pages() const { return *pages_; }
    StudioPagesStore* pagesStore() const { return pages_; }
    // The tools' inputs: compression, OCR, watermark and stamps, metadata,
    // passwords and the comparison's filter.
    StudioToolsStore& tools() const { return *tools_; }
    StudioToolsStore* toolsStore() const { return tools_; }
    // Whether a job, an assistant request, a file reading or a search runs.
    bool hasWorkInFlight() const
    {
        return isBusy() || assistant_->isAIBusy() || isReadingDocuments() || search_->isSearching();
    }
    // Whether a job runs (see jobs()).
    bool isBusy() const { return jobs_->isBusy(); }
    const kit::TanuAppVersion& appVersion() const { return services_.appVersion; }
    kit::TanuAppLogger& appLogger() const { return *appLogger_; }
    PDFFileDialogs& dialogs() const { return *services_.dialogs; }
    // The selected pending edit of the active tab, if any.
    std::optional<core::PDFEditItem> selectedEditItem() const;

    bool isSidebarVisible() const { return isSidebarVisible_; }
    void setIsSidebarVisible(bool value);
    bool isInspectorVisible() const { return isInspectorVisible_; }
    void setIsInspectorVisible(bool value);
    bool isCompressionSheetPresented() const { return isCompressionSheetPresented_; }
    void setIsCompressionSheetPresented(bool value);
    bool showVersionLogsSheet() const { return showVersionLogsSheet_; }
    void setShowVersionLogsSheet(bool value);
    bool isDropTargeted() const { return isDropTargeted_; }
    void setIsDropTargeted(bool value);
    // ---- Language, toasts and jobs -------------------------------------------
    Q_INVOKABLE void setLanguage(const QString& tag);
    void setLanguage(kit::TanuLanguage language);
    void showToast(const std::string& message, bool isError);
    // Heavy work for a job: runs on a worker thread and returns the step that
    // installs its result on the main thread. Either may throw; the error
    // becomes an error toast.
    using JobInstall = std::function<void()>;
    using JobWork = std::function<JobInstall()>;
    // Starts the job now, or when one runs once the jobs and steps queued
    // before it are done (see whenNoJob). `finally` runs on the main thread
    // once the job is over, whatever its end.
    void runBackgroundWork(const std::string& label, JobWork work, std::function<void()> finally = {});
    // Runs `step` now when no job runs, else once the jobs before it and the
    // steps queued before it are done.
    void whenNoJob(std::function<void()> step);
    // Moves progressValue to done / total (total below 1 counts as 1); callable from any thread.
    std::function<void(long long, long long)> makeProgressReporter();

    // ---- Tabs -----------------------------------------------------------------
    // Each file is shown at once; its page tree is read in the background
    // (see PDFTabDocument), a file whose tree cannot be read is closed again
    // with the message of a file that does not open.
    void openURLs(const std::vector<std::filesystem::path>& urls);
    // Whether an open tab's page tree is still being read.
    bool isReadingDocuments() const;
    Q_INVOKABLE void openFilePanel();
    Q_INVOKABLE void mergeAdditionalPDFs();
    Q_INVOKABLE void createPDFFromImages();
    void selectTab(const platform::Uuid& id);
    // Asks first when the tab has unsaved changes or queued redactions.
    void closeTab(const platform::Uuid& id);
    Q_INVOKABLE void closeActiveTab();
    Q_INVOKABLE void saveActiveDocument();
    Q_INVOKABLE void saveActiveDocumentAs();
    void unlockActiveDocument(const std::string& password);
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void resetZoom();
    Q_INVOKABLE void openPath(const QString& path) { openURLs({path.toStdString()}); }
    Q_INVOKABLE void selectTabByID(const QString& id);
    Q_INVOKABLE void closeTabByID(const QString& id);
    Q_INVOKABLE void unlockActiveDocumentText(const QString& password) { unlockActiveDocument(password.toStdString()); }

    // ---- Pages and search -------------------------------------------------------
    Q_INVOKABLE void goToPage(int index);
    // The search's operations (see StudioSearchStore).
    Q_INVOKABLE void clearSearch() { search_->clearSearch(); }
    Q_INVOKABLE void performSearch() { search_->performSearch(); }
    Q_INVOKABLE void submitSearch() { search_->submitSearch(); }
    Q_INVOKABLE void nextSearchMatch() { search_->nextSearchMatch(); }
    Q_INVOKABLE void previousSearchMatch() { search_->previousSearchMatch(); }
    Q_INVOKABLE void focusSearchBar() { search_->focusSearchBar(); }
    void splitActiveDocument(const std::string& rangeExpression);
    Q_INVOKABLE void splitActiveDocumentText(const QString& range) { splitActiveDocument(range.toStdString()); }
    Q_INVOKABLE void rotatePage(int index, int degrees);
    Q_INVOKABLE void movePage(int from, int to);
    Q_INVOKABLE void deletePage(int index);
    void exportPages(core::PDFExportFormat format, double dpi);

    // ---- Edits --------------------------------------------------------------------
    Q_INVOKABLE void toggleEditMode();
    void selectEditTool(core::PDFEditTool tool);
    Q_INVOKABLE void pickImageForEdit();
    std::optional<core::PDFEditItem> makeEditItem(core::PDFEditTool tool, std::int64_t pageIndex,
                                                  const platform::Rect& normalizedRect, const Strokes& strokes,
                                                  std::optional<core::PDFNormalizedPoint> startPoint,
                                                  std::optional<core::PDFNormalizedPoint> endPoint);
    void selectEditItem(std::optional<platform::Uuid> id);
    void addEditItem(const core::PDFEditItem& item);
    void updateEditItem(const core::PDFEditItem& item, bool recordUndo);
    void mutateSelectedEdit(bool recordUndo, const std::function<void(core::PDFEditItem&)>& change);
    void deleteEditItem(const platform::Uuid& id);
    Q_INVOKABLE void deleteSelectedEdit();
    Q_INVOKABLE void duplicateSelectedEdit();
    Q_INVOKABLE void clearPendingEdits();
    Q_INVOKABLE void undoEdit();
    Q_INVOKABLE void redoEdit();
    Q_INVOKABLE void commitPendingEdits();

    // ---- Pages, stamps and metadata ----------------------------------------------
    Q_INVOKABLE void insertBlankPage(bool afterActive);
    Q_INVOKABLE void duplicateActivePage();
    Q_INVOKABLE void applyWatermarkAndPageStamps();
    Q_INVOKABLE void loadMetadataFromActiveTab();
    Q_INVOKABLE void saveMetadataToActiveTab();

    // ---- Tools ----------------------------------------------------------------------
    Q_INVOKABLE void runSearchableOCR();
    Q_INVOKABLE void runCompression();
    Q_INVOKABLE void scrubMetadataOnly();
    void addRedaction(const core::RedactionRegion& region);
    void removeRedaction(const platform::Uuid& id);
    Q_INVOKABLE void clearRedactions();
    Q_INVOKABLE void applyTrueRedactions();
    void encryptAndSave(const std::string& userPassword, const std::string& ownerPassword);
    Q_INVOKABLE void compareWithFile();
    void compareWithTab(const TabPointer& other);

    // ---- Assistant and stored settings ---------------------------------------------
    void updateAIConfig(const TanuAIConfig& config);
    void selectAIProvider(TanuAIProvider provider);
    // True when the key store kept the key (a failure shows a toast).
    bool saveAIKey(const std::string& key);
    Q_INVOKABLE void clearAIKey();
    void runAIPreset(PDFAIPresetAction preset);
    void sendAIQuestion(const std::string& question);
    void exportCSV(const std::string& answer);
    void persistAIConfig();
    static TanuAIConfig loadPersistedAIConfig(const platform::Preferences& preferences);
    Q_INVOKABLE void refreshAIKeyStatus() { assistant_->refreshAIKeyStatus(); }
    Q_INVOKABLE void persistSignature();
    Q_INVOKABLE void clearSavedSignature();
    static Strokes loadPersistedSignature(const platform::Preferences& preferences);
    static constexpr const char* aiConfigKey = "com.tanuforge.tanupdf.aiConfig";
    static constexpr const char* signatureKey = "com.tanuforge.tanupdf.savedSignatureStrokes";

    // ---- QML-facing forms -------------------------------------------------------------
    QList<QObject*> tabList() const;
    QObject* activeTabObject() const { return activeTab(); }
    QString activeTabIDText() const;
    QString selectedInspectorText() const;
    void setSelectedInspectorText(const QString& raw);
    QString readingThemeText() const;
    void setReadingThemeText(const QString& raw);
    QString languageText() const;
    // The operations that take the model's own types, by raw values and ids.
    Q_INVOKABLE void selectEditToolByName(const QString& tool);
    Q_INVOKABLE void exportPagesAs(const QString& format, double dpi);
    Q_INVOKABLE void encryptAndSaveText(const QString& userPassword, const QString& ownerPassword);
    Q_INVOKABLE void compareWithTabByID(const QString& id);
    Q_INVOKABLE void removeRedactionByID(const QString& id);
    Q_INVOKABLE void selectEditItemByID(const QString& id);
    Q_INVOKABLE void deleteEditItemByID(const QString& id);
    Q_INVOKABLE void selectAIProviderByName(const QString& provider);
    Q_INVOKABLE void updateAIConfigText(const QString& provider, const QString& endpointURL, const QString& model);
    Q_INVOKABLE bool saveAIKeyText(const QString& key) { return saveAIKey(key.toStdString()); }
    Q_INVOKABLE void runAIPresetByName(const QString& preset);
    Q_INVOKABLE void sendAIQuestionText(const QString& question) { sendAIQuestion(question.toStdString()); }
    Q_INVOKABLE void exportCSVText(const QString& answer) { exportCSV(answer.toStdString()); }

    // The window installs its dialogs and desktop once it exists.
    void setDialogs(std::shared_ptr<PDFFileDialogs> dialogs) { services_.dialogs = std::move(dialogs); }
    void setWorkspace(std::shared_ptr<StudioWorkspace> workspace) { services_.workspace = std::move(workspace); }

  signals:
    void changed();

  private:
    // The tab operations' shared steps.
    void activate(const TabPointer& tab);
    void appendAndActivate(TabPointer tab);
    void bindActiveTabChanges();
    // A protected copy was written to `file`.
    void noteEncrypted(const std::filesystem::path& file);
    void removeTab(const platform::Uuid& id);
    // Queues the writing of the tab's document, its pending edits burnt in,
    // to `url` (see whenNoJob).
    void writeDocument(const TabPointer& tab, const std::filesystem::path& url);
    // The tab now shows the file written to `url`, of `size` bytes.
    void noteWritten(PDFTabDocument& tab, const std::filesystem::path& url, std::int64_t size);
    // Runs the reading of a page tree and then noteReadDocuments().
    platform::PdfDocument::BackgroundStart documentReader();
    void noteReadDocuments();
    bool isOpen(const PDFTabDocument* tab) const;
    // Shows the locked-document error when the tab's document is locked.
    bool refuseLocked(const PDFTabDocument& tab);
    std::string timeText() const;
    // The document's bytes for a job, shared with the tab, or none after an
    // error toast.
    std::shared_ptr<const platform::Bytes> documentBytes(const PDFTabDocument& tab);
    // A job that replaces the tab's document: heavy step on the worker, then
    // `install` on the main thread unless the tab was closed or its document
    // changed meanwhile (revision moved on).
    void runDocumentJob(const std::string& label, const TabPointer& tab,
                        std::function<std::function<void(PDFTabDocument&)>()> heavy,
                        std::function<void()> finally = {});
    void finishJob();
    // Work a job does on the bytes a tab shows; returns what installs its
    // result into the tab.
    using BytesWork = std::function<std::function<void(PDFTabDocument&)>(const platform::Bytes&)>;
    // Queues a job (see whenNoJob) that works on the bytes the tab shows when
    // its turn comes: `prepare` is called then, on the main thread, and gives
    // the work for the worker; the result is installed unless the tab was
    // closed or changed meanwhile. A locked tab is refused then. `finally` as
    // for runBackgroundWork, also when the work never starts.
    void workOnShownBytes(const std::string& label, const TabPointer& tab,
                          std::function<BytesWork(const PDFTabDocument&)> prepare, std::function<void()> finally = {});
    // The same, with work that does not depend on the tab.
    void workOnShownBytes(const std::string& label, const TabPointer& tab, BytesWork work,
                          std::function<void()> finally = {});
    // Work a job does on a document of its own (opened from a tab's shown
    // bytes); returns what installs its result into the tab.
    using CopyWork = std::function<std::function<void(PDFTabDocument&)>(std::shared_ptr<platform::PdfDocument>)>;
    // A document a job made anew, opened on the worker from its bytes, with
    // the bytes it shows (see PDFTabDocument::shownBytes) and their size.
    struct MadeDocument {
        std::shared_ptr<platform::PdfDocument> document;
        std::shared_ptr<const platform::Bytes> shown;
        std::int64_t size = 0;
    };
    // Throws failedToCreatePDFContext when the bytes do not open.
    static MadeDocument madeDocument(platform::Bytes bytes);
    // A document a job made as it is, with its bytes made on the worker.
    static MadeDocument madeDocument(std::shared_ptr<platform::PdfDocument> document);
    // A worker's document in a tab of its own, unsaved, shown.
    void openMadeInNewTab(std::string title, const MadeDocument& made);
    // workOnShownBytes on a document the worker opens from the bytes.
    void workOnDocumentCopy(const std::string& label, const TabPointer& tab,
                            std::function<CopyWork(const PDFTabDocument&)> prepare, std::function<void()> finally = {});
    void workOnDocumentCopy(const std::string& label, const TabPointer& tab, CopyWork work,
                            std::function<void()> finally = {});
    // What a change of a document copy does to the tab once the copy (or the
    // document made from it, `result`, whose size is then shown) is the tab's
    // document: how the pages moved (for the pending items), the page to
    // show, and what to say.
    struct DocumentChange {
        std::shared_ptr<platform::PdfDocument> result;
        std::optional<PendingPageMap> pages;
        std::optional<int> activePage;
        std::function<void(PDFTabDocument&)> then;
    };
    // A change of the tab's document through workOnDocumentCopy: the
    // changed copy is serialised on the worker and replaces the tab's
    // document; the tab counts as changed from the request on.
    void changeDocumentCopy(const std::string& label, const TabPointer& tab,
                            std::function<DocumentChange(platform::PdfDocument&)> change);
    std::string assistantErrorText(std::exception_ptr error, kit::TanuLanguage language) const;
    using AssistantRequest =
        std::function<std::string(StudioAssistant&, const std::string&, const TanuAIConfig&, kit::TanuLanguage)>;
    // Appends the user's message, reads the document's text and runs the
    // request off the main thread, and appends the answer or the error to
    // the same tab unless it was closed meanwhile.
    void startAssistantRequest(const TabPointer& tab, const std::string& userText, AssistantRequest request,
                               std::function<bool(const std::string&)> isCSVAnswer);

    Services services_;
    StudioSearchStore* search_;
    StudioJobStore* jobs_;
    StudioAssistantStore* assistant_;
    StudioEditingStore* editing_;
    StudioPagesStore* pages_;
    StudioToolsStore* tools_;
    kit::TanuAppLogger* appLogger_;
    std::vector<TabPointer> tabs_;
    std::optional<platform::Uuid> activeTabID_;
    PDFInspectorTab selectedInspector_ = PDFInspectorTab::edit;
    PDFReadingTheme readingTheme_ = PDFReadingTheme::standard;
    kit::TanuLanguage language_;
    bool isSidebarVisible_ = true;
    bool isInspectorVisible_ = true;
    bool isCompressionSheetPresented_ = false;
    bool showVersionLogsSheet_ = false;
    bool isDropTargeted_ = false;
    std::deque<std::function<void()>> afterJob_;
    QMetaObject::Connection tabChangeConnection_;
    QMetaObject::Connection tabRevisionConnection_;
    // The tab whose changes are forwarded now (none: no tab).
    std::optional<platform::Uuid> boundTabID_;
};

} // namespace tanu::studio
