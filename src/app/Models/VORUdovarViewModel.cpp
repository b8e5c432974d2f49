/*
 * Holds the open tabs and turns the window's requests into dialogs, background jobs and changes to
 * a tab. Document work passes through layers: changeDocumentCopy builds on workOnDocumentCopy,
 * that on workOnShownBytes, then runDocumentJob and runBackgroundWork. A worker computes from the
 * tab's shown bytes and returns a function, which runs on the model's thread and installs the
 * result if the tab is still open and at the revision the job started from. Jobs run one at a
 * time; steps asked for meanwhile wait in afterJob_ until finishJob takes them. Selecting or
 * removing a tab rebinds the signals that follow the active one.
 */
#include "app/Models/VORUdovarViewModel.h"

#include "app/Models/ScriptedFileDialogs.h"
#include "app/Models/StudioErrorText.h"
#include "app/Models/StudioQtValues.h"
#include "app/Models/StudioWorkerPool.h"
#include "core/Editing/PDFEditCommitEngine.h"
#include "core/Engine/PDFDocumentIO.h"
#include "core/Engine/PDFPageOperationsService.h"
#include "core/Models/VORUdovarError.h"
#include "kit/Localization/TanuText.h"
#include "kit/Utilities/TanuAppLogger.h"
#include "platform/bundle/Bundle.h"
#include "platform/io/FileIO.h"
#include "platform/unicode/Unicode.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

namespace tanu::studio {

using kit::tanuText;

namespace {

// Dialogs for a model without a window: every panel is cancelled.
std::shared_ptr<PDFFileDialogs> cancellingDialogs()
{
    return std::make_shared<ScriptedFileDialogs>();
}

// Compares resolved paths, so /a/b/../c.pdf and a symbolic link to /a/c.pdf both match /a/c.pdf.
// When either path cannot be resolved, the paths are compared as written.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ea, eb;
    auto ca = std::filesystem::weakly_canonical(a, ea);
    auto cb = std::filesystem::weakly_canonical(b, eb);
    if (ea || eb)
        return a == b;
    return ca == cb;
}

} // namespace

// assistant_ and editing_ start as null and are made in the body, because they need the assistant
// and the preferences that the body may first have to fill in.
VORUdovarViewModel::VORUdovarViewModel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), search_(new StudioSearchStore(*this)),
      jobs_(new StudioJobStore(services_.toastMilliseconds, this)), assistant_(nullptr), editing_(nullptr),
      pages_(new StudioPagesStore(this)), tools_(new StudioToolsStore(this)), language_(kit::TanuLanguage::current())
{
    // A caller may leave a service empty; each of these four gets its default here, before
    // anything below uses it.
    if (!services_.dialogs)
        services_.dialogs = cancellingDialogs();
    if (!services_.workspace)
        services_.workspace = StudioWorkspace::system();
    if (!services_.assistant)
        services_.assistant = StudioAssistant::documentAssistant();
    // standard() gives a reference to an object this model does not own, so the shared pointer
    // gets a deleter that does nothing.
    if (!services_.preferences)
        services_.preferences =
            std::shared_ptr<platform::Preferences>(&platform::Preferences::standard(), [](platform::Preferences*) {});
    appLogger_ = &kit::TanuAppLogger::shared("TanuPDF");
    assistant_ = new StudioAssistantStore(services_.assistant, loadPersistedAIConfig(*services_.preferences), this);
    editing_ = new StudioEditingStore(loadPersistedSignature(*services_.preferences), this);
    appLogger_->info("Launched TanuPDF " + services_.appVersion.detailedDisplay(), "lifecycle");
}

VORUdovarViewModel::~VORUdovarViewModel() = default;

VORUdovarViewModel& VORUdovarViewModel::shared()
{
    // The static holds a plain pointer, so the model is not destroyed with the other statics at
    // exit. The language runs the initialiser once, even if two threads make the first call
    // together.
    static VORUdovarViewModel* instance = [] {
        Services services;
        services.appVersion = kit::TanuAppVersion::current(platform::Bundle::main(), "1.0.0", "101");
        return new VORUdovarViewModel(std::move(services));
    }();
    return *instance;
}

// ---------------------------------------------------------------------------
// State

PDFTabDocument* VORUdovarViewModel::activeTab() const
{
    // The pointer is borrowed: it stays good only while tabs_ or a job holds the tab. Code that
    // outlasts the current call takes activeTabPointer() instead.
    return activeTabPointer().get();
}

// Null only when no tab is open. With no active id, or one that matches no tab, the first tab
// counts as the active one.
VORUdovarViewModel::TabPointer VORUdovarViewModel::activeTabPointer() const
{
    if (tabs_.empty())
        return nullptr;
    if (activeTabID_)
        for (const auto& tab : tabs_)
            if (tab->id() == *activeTabID_)
                return tab;
    return tabs_.front();
}

PDFTabDocument* VORUdovarViewModel::tab(const platform::Uuid& id) const
{
    for (const auto& tab : tabs_)
        if (tab->id() == id)
            return tab.get();
    return nullptr;
}

bool VORUdovarViewModel::isOpen(const PDFTabDocument* tab) const
{
    // Compares addresses without reading through the pointer, so a job can ask about a tab that
    // has been closed since.
    return std::any_of(tabs_.begin(), tabs_.end(), [tab](const TabPointer& t) { return t.get() == tab; });
}

void VORUdovarViewModel::setSelectedInspector(PDFInspectorTab tab)
{
    assignAndAnnounce(*this, selectedInspector_, tab);
}

void VORUdovarViewModel::setReadingTheme(PDFReadingTheme theme)
{
    assignAndAnnounce(*this, readingTheme_, theme);
}

// Gives a copy of the item, so changing it does not change the tab's pending edit. A selected id
// whose edit is no longer pending gives nothing.
std::optional<core::PDFEditItem> VORUdovarViewModel::selectedEditItem() const
{
    PDFTabDocument* tab = activeTab();
    if (!tab || !tab->selectedEditID())
        return std::nullopt;
    for (const auto& item : tab->pendingEdits())
        if (item.id() == *tab->selectedEditID())
            return item;
    return std::nullopt;
}

// On null the user has already seen a toast, so a caller just stops.
std::shared_ptr<const platform::Bytes> VORUdovarViewModel::documentBytes(const PDFTabDocument& tab)
{
    // The bytes the tab shows: made once per revision, by the worker that
    // made the revision where it did.
    if (auto bytes = tab.shownBytes())
        return bytes;
    // A locked document shows none: the job reads the bytes it was opened
    // from and reports the lock.
    if (tab.document() && tab.isLocked())
        return std::make_shared<const platform::Bytes>(tab.document()->openedBytes());
    showToast(tanuText("The document's data could not be read.", "Belgenin verisi okunamadı."), true);
    return nullptr;
}

std::string VORUdovarViewModel::timeText() const
{
    return services_.workspace->localTimeText();
}

// True means the caller must stop, and the reason has already been shown. The methods that save,
// merge or work on shown bytes ask this first.
bool VORUdovarViewModel::refuseLocked(const PDFTabDocument& tab)
{
    if (!tab.isLocked())
        return false;
    showToast(core::VORUdovarError::documentLocked().localizedDescription(), true);
    return true;
}

// ---------------------------------------------------------------------------
// Language, toasts, jobs

void VORUdovarViewModel::setLanguage(kit::TanuLanguage language)
{
    // Both the shared language and the model's copy are set before the signal, so a slot that
    // reads either one finds the new language.
    kit::TanuLanguage::setCurrent(language);
    language_ = language;
    emit changed();
}

void VORUdovarViewModel::setLanguage(const QString& tag)
{
    // A tag that names no known language leaves the current one in place.
    if (auto language = kit::TanuLanguage::fromRawValue(tag.toStdString()))
        setLanguage(*language);
}

void VORUdovarViewModel::showToast(const std::string& message, bool isError)
{
    // Every message shown is also logged, which keeps a record after the toast has gone.
    appLogger_->log(isError ? kit::TanuLogLevel::error : kit::TanuLogLevel::info, "pdf", message);
    jobs_->showToast(message, isError);
}

// Runs `work` on a pool thread, then its returned install function, `finally` and finishJob, in
// that order, on the model's thread. `work` must not touch the model or a tab; whatever changes
// them belongs in the install function.
void VORUdovarViewModel::runBackgroundWork(const std::string& label, JobWork work, std::function<void()> finally)
{
    // During a job the whole call is put off and made again later. The waiting step is const when
    // it runs, so it hands on copies of `work` and `finally`.
    if (isBusy()) {
        whenNoJob([this, label, work = std::move(work), finally = std::move(finally)] {
            runBackgroundWork(label, work, finally);
        });
        return;
    }
    jobs_->begin(label);
    QPointer<VORUdovarViewModel> self(this);
    studioWorkerPool().start([self, work = std::move(work), finally = std::move(finally)]() mutable {
        JobInstall install;
        // An exception must not leave the pool's runnable. It is carried over as a pointer and
        // thrown again on the model's thread, where it can become a toast.
        std::exception_ptr error;
        try {
            install = work();
        } catch (...) {
            error = std::current_exception();
        }
        // A queued call runs in the thread of the receiving object, which is how the result gets
        // from the worker back to the model.
        QMetaObject::invokeMethod(
            self.data(),
            [self, install = std::move(install), error, finally = std::move(finally)]() {
                if (!self)
                    return;
                // The install function runs inside the same try block, so its own exceptions
                // become a toast too, and `finally` and finishJob still follow.
                try {
                    if (error)
                        std::rethrow_exception(error);
                    // Work may return an empty function when there is nothing to install; calling
                    // that one would throw std::bad_function_call.
                    if (install)
                        install();
                } catch (...) {
                    self->showToast(errorText(std::current_exception()), true);
                }
                // Runs after success and failure alike, and before finishJob lets waiting steps
                // start. A change is therefore ended on its tab before the next one begins its
                // work.
                if (finally)
                    finally();
                self->finishJob();
            },
            Qt::QueuedConnection);
    });
}

// Ends the current job and starts what waited for it, in the order it was asked for.
void VORUdovarViewModel::finishJob()
{
    jobs_->finish();
    // A step that starts a job makes the model busy and ends the loop; the rest wait for that
    // job's finishJob. A step that starts none, for instance because its tab was closed, lets the
    // loop go on to the next.
    while (!isBusy() && !afterJob_.empty()) {
        // The step leaves the queue before it runs, because it may itself add steps or start a
        // job.
        auto step = std::move(afterJob_.front());
        afterJob_.pop_front();
        step();
    }
}

// Runs the step at once when nothing is going on, otherwise after everything asked for before it.
void VORUdovarViewModel::whenNoJob(std::function<void()> step)
{
    // The queue is checked as well as the job: while finishJob is emptying it there may be no job,
    // and a new step would otherwise overtake those still waiting.
    if (isBusy() || !afterJob_.empty())
        afterJob_.push_back(std::move(step));
    else
        step();
}

// `prepare` is called on the model's thread when the job's turn comes, not when the job is asked
// for. It therefore sees the tab as earlier jobs left it: of two saves asked for in a row, the
// second reads the pending edits that remain after the first.
void VORUdovarViewModel::workOnShownBytes(const std::string& label, const TabPointer& tab,
                                          std::function<BytesWork(const PDFTabDocument&)> prepare,
                                          std::function<void()> finally)
{
    QPointer<VORUdovarViewModel> self(this);
    whenNoJob([self, label, tab, prepare = std::move(prepare), finally = std::move(finally)] {
        // Every early return goes through this, since callers count on `finally`:
        // changeDocumentCopy uses it to match beginChange with endChange.
        auto end = [&finally] {
            if (finally)
                finally();
        };
        // The tab was captured when the job was asked for, and may have been closed while the step
        // waited.
        if (!self || !self->isOpen(tab.get()) || self->refuseLocked(*tab))
            return end();
        std::shared_ptr<const platform::Bytes> shown = tab->shownBytes();
        if (!shown) {
            self->showToast(tanuText("The document's data could not be read.", "Belgenin verisi okunamadı."), true);
            return end();
        }
        // prepare(*tab) is evaluated here, while the capture is made, so the worker gets finished
        // work and does not read the tab. The shared pointer keeps the shown bytes alive until the
        // worker is done, even if the tab gets others meanwhile.
        self->runDocumentJob(
            label, tab,
            [shown, work = prepare(*tab)]() -> std::function<void(PDFTabDocument&)> { return work(*shown); }, finally);
    });
}

// For work that needs nothing from the tab beyond its shown bytes.
void VORUdovarViewModel::workOnShownBytes(const std::string& label, const TabPointer& tab, BytesWork work,
                                          std::function<void()> finally)
{
    workOnShownBytes(
        label, tab, [work = std::move(work)](const PDFTabDocument&) { return work; }, std::move(finally));
}

// Makes everything a tab needs to show a new document. It is called from the jobs, so that opening
// and writing out the bytes happens on the worker and installing the result stays quick.
VORUdovarViewModel::MadeDocument VORUdovarViewModel::madeDocument(platform::Bytes bytes)
{
    MadeDocument made;
    // Read before the bytes are moved into the document, which may leave the vector empty.
    made.size = static_cast<std::int64_t>(bytes.size());
    made.document = platform::PdfDocument::open(std::move(bytes));
    if (!made.document)
        throw core::VORUdovarError::failedToCreatePDFContext();
    // The shown bytes are asked of the opened document, while the size stays that of the bytes
    // passed in.
    made.shown = std::make_shared<const platform::Bytes>(made.document->bytes());
    return made;
}

// For a document that already exists: here the size is that of the bytes it writes out. The
// pointer is moved last, because bytes() is still called through it.
VORUdovarViewModel::MadeDocument VORUdovarViewModel::madeDocument(std::shared_ptr<platform::PdfDocument> document)
{
    MadeDocument made;
    made.shown = std::make_shared<const platform::Bytes>(document->bytes());
    made.size = static_cast<std::int64_t>(made.shown->size());
    made.document = std::move(document);
    return made;
}

// The new tab has no source file, so saving it first asks for a place through
// saveActiveDocumentAs.
void VORUdovarViewModel::openMadeInNewTab(std::string title, const MadeDocument& made)
{
    appendAndActivate(PDFTabDocument::create(platform::Uuid::random(), std::move(title), std::nullopt, made.document,
                                             made.size, true, made.shown));
}

// Gives the work a document of its own, opened on the worker from the shown bytes. The work may
// change it freely: the tab's document is untouched until the returned function installs
// something.
void VORUdovarViewModel::workOnDocumentCopy(const std::string& label, const TabPointer& tab,
                                            std::function<CopyWork(const PDFTabDocument&)> prepare,
                                            std::function<void()> finally)
{
    workOnShownBytes(
        label, tab,
        [prepare = std::move(prepare)](const PDFTabDocument& tab) {
            // The title is copied here, on the model's thread, because the worker needs it only
            // for the error and must not read the tab.
            return BytesWork([work = prepare(tab), title = tab.title()](const platform::Bytes& shown) {
                std::shared_ptr<platform::PdfDocument> document = platform::PdfDocument::open(shown);
                if (!document)
                    throw core::VORUdovarError::failedToLoadDocument(title);
                return work(std::move(document));
            });
        },
        std::move(finally));
}

void VORUdovarViewModel::workOnDocumentCopy(const std::string& label, const TabPointer& tab, CopyWork work,
                                            std::function<void()> finally)
{
    workOnDocumentCopy(
        label, tab, [work = std::move(work)](const PDFTabDocument&) { return work; }, std::move(finally));
}

// `change` runs on the worker and either alters the document it is given, leaving `result` null,
// or puts a new document in `result`, as merging does. The page map, active page and `then` it
// returns are applied later, on the model's thread.
void VORUdovarViewModel::changeDocumentCopy(const std::string& label, const TabPointer& tab,
                                            std::function<DocumentChange(platform::PdfDocument&)> change)
{
    // Marks the tab at once, even if the job has to wait its turn. The matching endChange is
    // passed as `finally`, which also runs when the job fails or never starts.
    tab->beginChange();
    CopyWork work = [change = std::move(change)](std::shared_ptr<platform::PdfDocument> document) {
        DocumentChange done = change(*document);
        // A changed copy keeps the file's size shown until the tab is
        // saved; a document made anew shows its own.
        bool madeAnew = done.result != nullptr;
        // The new document is taken out of `done`, which goes on to the install step with just the
        // page map, the active page and `then`.
        if (madeAnew)
            document = std::exchange(done.result, nullptr);
        MadeDocument made = madeDocument(std::move(document));
        return [made, madeAnew, done = std::move(done)](PDFTabDocument& tab) {
            // Pending pages are remapped before the document is replaced, and `then` comes last,
            // so it finds the tab with its new document in place.
            if (done.pages)
                tab.remapPendingPages(*done.pages);
            if (done.activePage)
                tab.setActivePageIndex(*done.activePage);
            // Say the tab's file has 900 bytes. A change in place keeps showing 900, whatever the
            // altered copy would take; after a merge the tab shows the length of the merged
            // document's bytes.
            tab.replaceDocument(made.document, madeAnew ? made.size : tab.byteCount(), true, std::nullopt, made.shown);
            if (done.then)
                done.then(tab);
        };
    };
    workOnDocumentCopy(label, tab, std::move(work), [tab] { tab->endChange(); });
}

// The returned function is meant for a worker: it does no more than compute the fraction and post
// it, and the job store is touched on the model's thread.
std::function<void(long long, long long)> VORUdovarViewModel::makeProgressReporter()
{
    QPointer<VORUdovarViewModel> self(this);
    return [self](long long done, long long total) {
        // A total below 1 counts as 1, which avoids dividing by zero: 3 of 12 gives 0.25, and 0 of
        // 0 gives 0. Both numbers become doubles first, as whole-number division would give 0
        // until the end.
        double fraction = static_cast<double>(done) / static_cast<double>(total < 1 ? 1 : total);
        QMetaObject::invokeMethod(
            self.data(),
            [self, fraction] {
                if (!self)
                    return;
                self->jobs_->setProgressValue(fraction);
            },
            Qt::QueuedConnection);
    };
}

// Adds the checks on the tab to runBackgroundWork. `heavy` runs on the worker, and the function it
// returns is called with the tab only if the result still fits it.
void VORUdovarViewModel::runDocumentJob(const std::string& label, const TabPointer& tab,
                                        std::function<std::function<void(PDFTabDocument&)>()> heavy,
                                        std::function<void()> finally)
{
    // The revision is read at the call, so callers come here through whenNoJob. If this job still
    // had to wait for one that moves the tab from revision 4 to 5, it would remember 4 and its own
    // result would be discarded.
    int startRevision = tab->revision();
    QPointer<VORUdovarViewModel> self(this);
    runBackgroundWork(
        label,
        [self, tab, startRevision, heavy = std::move(heavy)]() -> JobInstall {
            auto install = heavy();
            return [self, tab, startRevision, install = std::move(install)] {
                // A closed tab is not shown any more: its result and toast are dropped.
                if (!self || !self->isOpen(tab.get()))
                    return;
                if (tab->revision() != startRevision) {
                    self->showToast(tanuText("The document changed while the job ran; its result was discarded.",
                                             "İş sürerken belge değişti; sonucu atıldı."),
                                    true);
                    return;
                }
                // The model and the tab have both been checked by now, so install functions may
                // use them without checking again.
                install(*tab);
            };
        },
        std::move(finally));
}

// ---------------------------------------------------------------------------
// Tabs

void VORUdovarViewModel::bindActiveTabChanges()
{
    // Drops the links to the previous active tab first; otherwise its changes would go on reaching
    // the model, and a tab bound twice would signal twice. Disconnecting an empty connection does
    // nothing.
    disconnect(tabChangeConnection_);
    disconnect(tabRevisionConnection_);
    PDFTabDocument* tab = activeTab();
    if (tab) {
        tabChangeConnection_ = connect(tab, &PDFTabDocument::changed, this, &VORUdovarViewModel::changed);
        tabRevisionConnection_ =
            connect(tab, &PDFTabDocument::revisionChanged, search_, &StudioSearchStore::dropSearchMatches);
    }
    // Compared by id, because this also runs when the active tab stays the same, as when a
    // background tab is closed. Passwords being typed then stay.
    std::optional<platform::Uuid> bound = tab ? std::optional(tab->id()) : std::nullopt;
    // Passwords typed for one document are not offered for another.
    if (bound != boundTabID_)
        tools_->clearEncryptPasswords();
    boundTabID_ = bound;
}

void VORUdovarViewModel::activate(const TabPointer& tab)
{
    selectTab(tab->id());
}

void VORUdovarViewModel::appendAndActivate(TabPointer tab)
{
    // The tab must be in the list before it is activated: selecting stores just an id, and looking
    // that id up without the tab would give the first tab instead.
    tabs_.push_back(tab);
    emit changed();
    activate(tab);
}

// The id is set first because bindActiveTabChanges works out the active tab from it. The second
// signal lets the window read again what the steps in between have changed.
void VORUdovarViewModel::selectTab(const platform::Uuid& id)
{
    activeTabID_ = id;
    emit changed();
    clearSearch();
    bindActiveTabChanges();
    loadMetadataFromActiveTab();
    emit changed();
}

// Takes each file by itself: one that cannot be read or opened shows a toast and the rest still
// open. The last one opened or found ends up active.
void VORUdovarViewModel::openURLs(const std::vector<std::filesystem::path>& urls)
{
    for (const auto& url : urls) {
        // The extension is compared in lower case, so Report.PDF is accepted. Other files are
        // passed over without a message.
        if (platform::unicode::lowercased(url.extension().string()) != ".pdf")
            continue;
        // A file that is already open is brought to the front, so that two tabs do not edit the
        // same file. A file listed twice is caught as well, since the first one is in tabs_ by
        // then.
        auto existing = std::find_if(tabs_.begin(), tabs_.end(), [&](const TabPointer& tab) {
            return tab->sourceURL() && sameFile(*tab->sourceURL(), url);
        });
        if (existing != tabs_.end()) {
            activate(*existing);
            continue;
        }
        platform::Bytes bytes;
        try {
            bytes = platform::readFile(url);
        } catch (const std::exception& e) {
            showToast(e.what(), true);
            continue;
        }
        // Taken before the bytes are moved into the document on the next line.
        auto size = static_cast<std::int64_t>(bytes.size());
        std::shared_ptr<platform::PdfDocument> document =
            platform::PdfDocument::openInBackground(std::move(bytes), documentReader());
        // Null means the file was refused straight away. A document that proves unreadable later,
        // while its pages are read, already has a tab, and noteReadDocuments removes it.
        if (!document) {
            showToast(core::VORUdovarError::failedToLoadDocument(url.filename().string()).localizedDescription(), true);
            continue;
        }
        appendAndActivate(PDFTabDocument::create(platform::Uuid::random(), url.stem().string(), url,
                                                 std::move(document), size, false));
    }
    // Notes at once the documents whose reading is already done, without waiting for the calls
    // their readers post.
    noteReadDocuments();
}

namespace {

// Page trees are read on threads of their own: queued behind a job on the
// worker pool, a reading could wait for that job, and the job for the reading.
QThreadPool& readingPool()
{
    static QThreadPool pool;
    return pool;
}

} // namespace

// Gives the function that starts a document's reading. It holds copies of what it needs and a
// guarded pointer, so it stays usable after the model is gone.
platform::PdfDocument::BackgroundStart VORUdovarViewModel::documentReader()
{
    QPointer<VORUdovarViewModel> self(this);
    return [self, start = services_.startReading](std::function<void()> work) {
        auto readThenNote = [self, work = std::move(work)] {
            // The reading comes before the post, so that noteReadDocuments finds its result when
            // it runs.
            work();
            // Posted to the application and checked there: the model may be
            // gone by now, and its pointer is read only on the main thread.
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app,
                    [self] {
                        if (self)
                            self->noteReadDocuments();
                    },
                    Qt::QueuedConnection);
        };
        // A starter given with the services takes the place of the pool, which lets a caller
        // decide when and where documents are read.
        if (start)
            start(std::move(readThenNote));
        else
            readingPool().start(std::move(readThenNote));
    };
}

// Runs on the main thread after each reading, and goes through all tabs rather than just the one
// that was read. A tab whose noteStructure gives false is closed with an error.
void VORUdovarViewModel::noteReadDocuments()
{
    // Collected first, because removeTab erases from tabs_ and would break a loop over it. The
    // copied pointers also keep each tab alive for its name and id.
    std::vector<TabPointer> unreadable;
    for (const TabPointer& tab : tabs_)
        if (!tab->noteStructure())
            unreadable.push_back(tab);
    for (const TabPointer& tab : unreadable) {
        // The file name with its extension, as in the errors of openURLs, or the title for a tab
        // that has no file.
        std::string name = tab->sourceURL() ? tab->sourceURL()->filename().string() : tab->title();
        removeTab(tab->id());
        showToast(core::VORUdovarError::failedToLoadDocument(name).localizedDescription(), true);
    }
    search_->notePagesRead();
}

// Stays true until noteReadDocuments has noted the last tab, which is a little after the reading
// itself has ended.
bool VORUdovarViewModel::isReadingDocuments() const
{
    return std::any_of(tabs_.begin(), tabs_.end(), [](const TabPointer& tab) { return !tab->hasNotedStructure(); });
}

void VORUdovarViewModel::openFilePanel()
{
    // The panel may answer after the model is gone; the guarded pointer is null by then and the
    // answer is dropped.
    QPointer<VORUdovarViewModel> self(this);
    services_.dialogs->pickPDFs(true, std::nullopt, [self](PDFFileDialogs::Files files) {
        if (self)
            self->openURLs(files);
    });
}

namespace {

// The pages of `first` (when given), then those of the files, in a new
// document. Throws failedToLoadDocument for a file that cannot be read.
std::unique_ptr<platform::PdfDocument> merged(const platform::PdfDocument* first,
                                              const std::vector<std::filesystem::path>& files)
{
    // `loaded` owns the opened files and `documents` only borrows them, so it must live until the
    // merge returns. Growing the vector moves the owning pointers, not the documents, so the
    // borrowed addresses stay good.
    std::vector<std::unique_ptr<platform::PdfDocument>> loaded;
    std::vector<const platform::PdfDocument*> documents;
    if (first)
        documents.push_back(first);
    for (const auto& file : files) {
        auto document = platform::PdfDocument::openFile(file);
        // One unreadable file ends the whole merge, and nothing is installed.
        if (!document)
            throw core::VORUdovarError::failedToLoadDocument(file.filename().string());
        documents.push_back(document.get());
        loaded.push_back(std::move(document));
    }
    return core::PDFPageOperationsService::merge(documents);
}

std::string mergingLabel()
{
    return tanuText("Merging PDFs…", "PDF'ler birleştiriliyor…");
}

} // namespace

void VORUdovarViewModel::mergeAdditionalPDFs()
{
    // The target is settled before the panel opens, so selecting another tab meanwhile does not
    // send the pages there.
    TabPointer target = activeTabPointer();
    // Merging into a locked tab would replace the protected document with
    // the picked pages alone.
    if (target && refuseLocked(*target))
        return;
    QPointer<VORUdovarViewModel> self(this);
    services_.dialogs->pickPDFs(true, PDFFileDialogs::mergePrompt(), [self, target](PDFFileDialogs::Files files) {
        if (!self || files.empty())
            return;
        if (!target) {
            // Into a new tab, after the jobs asked for before.
            self->runBackgroundWork(mergingLabel(), [self, files]() -> JobInstall {
                MadeDocument made = madeDocument(merged(nullptr, files));
                return [self, made] {
                    if (self)
                        self->openMadeInNewTab(tanuText("Merged PDF", "Birleştirilmiş PDF"), made);
                };
            });
            return;
        }
        // The target may have been closed while the panel was open.
        if (!self->isOpen(target.get()))
            return;
        self->changeDocumentCopy(mergingLabel(), target, [self, files](platform::PdfDocument& document) {
            DocumentChange change;
            change.result = merged(&document, files);
            // Counted here, on the worker, because changeDocumentCopy takes `result` out of the
            // change before `then` runs.
            change.then = [self, pages = change.result->pageCount()](PDFTabDocument&) {
                if (self)
                    self->showToast(tanuText(fmt::format("Merged into {} pages.", pages),
                                             fmt::format("Toplam {} sayfa birleştirildi.", pages)),
                                    false);
            };
            return change;
        });
    });
}

void VORUdovarViewModel::createPDFFromImages()
{
    QPointer<VORUdovarViewModel> self(this);
    services_.dialogs->pickImages([self](PDFFileDialogs::Files files) {
        // No files picked means no job and no tab.
        if (!self || files.empty())
            return;
        // Into a new tab, after the jobs asked for before.
        self->runBackgroundWork(
            tanuText("Creating PDF from images…", "Görsellerden PDF oluşturuluyor…"), [self, files]() -> JobInstall {
                // If this throws, no tab is opened: runBackgroundWork shows the error and there is
                // no install function to call.
                MadeDocument made = madeDocument(core::PDFPageOperationsService::createPDF(files));
                return [self, made] {
                    if (!self)
                        return;
                    int pages = made.document->pageCount();
                    self->openMadeInNewTab(tanuText("Images PDF", "Görsellerden PDF"), made);
                    self->showToast(tanuText(fmt::format("Created {}-page PDF from images.", pages),
                                             fmt::format("Görsellerden {} sayfalık PDF oluşturuldu.", pages)),
                                    false);
                };
            });
    });
}

// A tab without unsaved changes closes at once; otherwise the dialog decides. An id that is not
// open is ignored.
void VORUdovarViewModel::closeTab(const platform::Uuid& id)
{
    PDFTabDocument* tab = this->tab(id);
    if (!tab)
        return;
    if (!tab->hasUnsavedChanges()) {
        removeTab(id);
        return;
    }
    std::string message;
    // Queued redactions get a message of their own, since a reader could take them for applied.
    if (!tab->pendingRedactions().empty())
        message = tanuText("Its queued redactions have not been applied; closing it loses them and any unsaved "
                           "changes.",
                           "Sıradaki sansürler uygulanmadı; kapatırsanız onlar ve kaydedilmemiş değişiklikler "
                           "kaybolur.");
    else
        message = tanuText("Its unsaved changes will be lost.", "Kaydedilmemiş değişiklikler kaybolacak.");
    QPointer<VORUdovarViewModel> self(this);
    // Just the id is kept for the answer. If the tab has gone by then, removeTab finds nothing and
    // returns.
    services_.dialogs->confirmDiscard(tanuText(fmt::format("Close “{}” without saving?", tab->title()),
                                               fmt::format("“{}” kaydedilmeden kapatılsın mı?", tab->title())),
                                      message, [self, id](bool discard) {
                                          if (self && discard)
                                              self->removeTab(id);
                                      });
}

// Closes without asking; closeTab is the one that asks. A job still running on the tab keeps it
// alive through its own pointer, and runDocumentJob drops the result because the tab is no longer
// open.
void VORUdovarViewModel::removeTab(const platform::Uuid& id)
{
    auto it = std::find_if(tabs_.begin(), tabs_.end(), [&](const TabPointer& t) { return t->id() == id; });
    if (it == tabs_.end())
        return;
    auto position = static_cast<std::size_t>(it - tabs_.begin());
    tabs_.erase(it);
    emit changed();
    if (activeTabID_ == id) {
        // The tab that moved into the closed one's place becomes active, or the last one if there
        // is none. With A, B and C open, closing B at position 1 selects C; closing C at position
        // 2 leaves two tabs, so B is selected.
        if (position < tabs_.size())
            activeTabID_ = tabs_[position]->id();
        else if (!tabs_.empty())
            activeTabID_ = tabs_.back()->id();
        else
            activeTabID_.reset();
        emit changed();
    }
    clearSearch();
    // Needed after a background tab closes too, because with no active id the first tab counts as
    // active and may now be another one.
    bindActiveTabChanges();
}

void VORUdovarViewModel::closeActiveTab()
{
    if (PDFTabDocument* tab = activeTab())
        closeTab(tab->id());
}

void VORUdovarViewModel::saveActiveDocument()
{
    TabPointer tab = activeTabPointer();
    if (!tab || refuseLocked(*tab))
        return;
    // A tab made by merging or from images has no file yet and is sent to the panel.
    if (tab->sourceURL())
        writeDocument(tab, *tab->sourceURL());
    else
        saveActiveDocumentAs();
}

void VORUdovarViewModel::saveActiveDocumentAs()
{
    TabPointer tab = activeTabPointer();
    if (!tab || refuseLocked(*tab))
        return;
    QPointer<VORUdovarViewModel> self(this);
    // The tab is captured, so the file gets the document the panel was opened for, even if another
    // tab is active when the answer comes.
    services_.dialogs->savePDF(PDFFileDialogs::suggestedPDFName(tab->title()), tab->folder(),
                               [self, tab](PDFFileDialogs::File file) {
                                   if (self && file)
                                       self->writeDocument(tab, *file);
                               });
}

namespace {

// Writes `document` atomically to `url`, an unlocked protected document
// keeping its protection, also when the document is made anew from it
// (burnt-in edits, a job's result, a copy); gives the file's size.
std::int64_t writeProtected(const platform::PdfDocument& document,
                            const std::shared_ptr<const platform::PdfDocument>& protectionSource,
                            const std::filesystem::path& url)
{
    document.writeToFile(url, core::PDFDocumentIO::protection(document, {protectionSource}));
    // The file is already written here. A size that cannot be read is given as 0 rather than
    // thrown, which would report a finished save as failed.
    std::error_code ec;
    auto size = std::filesystem::file_size(url, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

} // namespace

void VORUdovarViewModel::writeDocument(const TabPointer& tab, const std::filesystem::path& url)
{
    QPointer<VORUdovarViewModel> self(this);
    // The protection of an unlocked protected document is read by the worker
    // from a document of its own, opened again from the bytes and password
    // the tab's one was unlocked with: that one is only read on the main
    // thread. Pending edits are burnt into a document made anew, which is
    // written; nothing is installed when the file could not be written: the
    // tab keeps its document, its pending edits and their history.
    workOnDocumentCopy(tanuText("Saving…", "Kaydediliyor…"), tab, [self, url](const PDFTabDocument& tab) {
        std::optional<platform::PdfReopening> protection;
        if (tab.protectionSource())
            protection = tab.protectionSource()->reopening();
        return CopyWork(
            [self, url, edits = tab.pendingEdits(), protection](std::shared_ptr<platform::PdfDocument> document) {
                std::shared_ptr<const platform::PdfDocument> source;
                // An unlocked document whose protection cannot be read again is not written at
                // all, rather than written without it.
                if (protection && !(source = protection->open()))
                    throw core::VORUdovarError::failedToCreatePDFContext();
                // Stays empty when no edits are pending; the worker's copy is then written as it
                // is, and the tab keeps its present document.
                std::optional<MadeDocument> burnt;
                if (!edits.empty())
                    burnt = madeDocument(core::PDFEditCommitEngine::commit(document->bytes(), edits).data);
                std::int64_t size = writeProtected(burnt ? *burnt->document : *document, source, url);
                return std::function<void(PDFTabDocument&)>([self, url, edits, burnt, size](PDFTabDocument& tab) {
                    if (burnt) {
                        // The edits passed here are those copied when the job began, so exactly
                        // the ones in the written file are noted as burnt in.
                        tab.noteEditsBurnt(edits);
                        // The tab shows the size of the written file, which can differ from that
                        // of the burnt document once protection is added.
                        tab.replaceDocument(burnt->document, size, false, PendingPageMap::redrawingPagesOf(edits),
                                            burnt->shown);
                    }
                    // runDocumentJob has checked the model just before calling this, so `self` is
                    // not null.
                    self->noteWritten(tab, url, size);
                });
            });
    });
}

void VORUdovarViewModel::noteWritten(PDFTabDocument& tab, const std::filesystem::path& url, std::int64_t size)
{
    std::string name = url.filename().string();
    // After saving under a new name, the tab belongs to the new file: the next plain save goes
    // there, and opening that file again finds this tab.
    tab.setSourceURL(url);
    tab.setTitle(url.stem().string());
    tab.setByteCount(size);
    tab.markSaved();
    std::string time = timeText();
    tab.setLastEditStatus(tanuText(fmt::format("✓ Saved {} ({})", name, time),
                                   fmt::format("✓ {} kaydedildi ({})", name, time), language_));
    // Saving does not burn in queued redaction boxes: say so, or the user
    // would take the saved file for a redacted one.
    if (std::size_t queued = tab.pendingRedactions().size())
        showToast(tanuText(fmt::format("Saved {} without the {} queued redaction box(es): they were not applied and "
                                       "are still queued.",
                                       name, queued),
                           fmt::format("{} kaydedildi, sıradaki {} sansür kutusu uygulanmadan: kutular hâlâ sırada.",
                                       name, queued)),
                  true);
    else
        showToast(tanuText("Saved " + name, name + " kaydedildi"), false);
}

void VORUdovarViewModel::unlockActiveDocument(const std::string& password)
{
    TabPointer tab = activeTabPointer();
    if (!tab)
        return;
    // The worker opens the file again with the password and makes the bytes
    // the canvas asks for next; the tab stays locked until they land.
    QPointer<VORUdovarViewModel> self(this);
    whenNoJob([self, tab, password] {
        if (!self || !self->isOpen(tab.get()))
            return;
        // Asked again when the turn comes: an earlier unlock may have finished while this one
        // waited. The user gets the same message as for an unlock that did the work.
        if (!tab->isLocked()) {
            self->showToast(tanuText("Document unlocked.", "Belge kilidi açıldı."), false);
            return;
        }
        // The reopening is prepared from the tab's document on the model's thread; the worker uses
        // this copy and leaves the tab's own document alone.
        self->runDocumentJob(tanuText("Unlocking…", "Kilit açılıyor…"), tab,
                             [self, reopening = tab->document()->reopening().withPassword(password)] {
                                 // None for a wrong password.
                                 std::shared_ptr<platform::PdfDocument> document = reopening.open();
                                 std::shared_ptr<const platform::Bytes> bytes;
                                 try {
                                     if (document)
                                         bytes = std::make_shared<const platform::Bytes>(document->bytes());
                                 } catch (const std::exception&) {
                                     // The tab makes them when asked, as for any document.
                                 }
                                 return [self, document, bytes](PDFTabDocument& tab) {
                                     // A wrong password is an ordinary result, not an exception:
                                     // the tab stays locked and can be tried again.
                                     if (!document) {
                                         self->showToast(tanuText("Incorrect password.", "Parola hatalı."), true);
                                         return;
                                     }
                                     tab.installUnlocked(document, bytes);
                                     emit self->changed();
                                     self->showToast(tanuText("Document unlocked.", "Belge kilidi açıldı."), false);
                                 };
                             });
    });
}

void VORUdovarViewModel::zoomIn()
{
    PDFTabDocument* tab = activeTab();
    if (!tab)
        return;
    // Rounding to two decimals keeps small floating-point errors from adding up over many steps.
    // 1.0 becomes 1.15, then 1.3; from 3.9 the step would give 4.05 and is held at 4.0.
    tab->setZoomFactor(std::min(4.0, std::round((tab->zoomFactor() + 0.15) * 100) / 100));
    emit changed();
}

void VORUdovarViewModel::zoomOut()
{
    PDFTabDocument* tab = activeTab();
    if (!tab)
        return;
    // The same step downwards, with 0.35 as the floor: 0.45 would become 0.3 and is held at 0.35.
    tab->setZoomFactor(std::max(0.35, std::round((tab->zoomFactor() - 0.15) * 100) / 100));
    emit changed();
}

void VORUdovarViewModel::resetZoom()
{
    PDFTabDocument* tab = activeTab();
    if (!tab)
        return;
    tab->setZoomFactor(1.0);
    emit changed();
}

void VORUdovarViewModel::selectTabByID(const QString& id)
{
    // Text that is not a valid id is ignored; the other ByID and ByName forms mostly do the same
    // with values they cannot read.
    if (auto uuid = platform::Uuid::fromString(id.toStdString()))
        selectTab(*uuid);
}

void VORUdovarViewModel::closeTabByID(const QString& id)
{
    if (auto uuid = platform::Uuid::fromString(id.toStdString()))
        closeTab(*uuid);
}

// ---------------------------------------------------------------------------
// QML-facing forms

QList<QObject*> VORUdovarViewModel::tabList() const
{
    // The list holds borrowed pointers; tabs_ goes on owning the tabs, so the list must be read
    // again after a tab is closed.
    QList<QObject*> list;
    for (const auto& tab : tabs_)
        list.append(tab.get());
    return list;
}

QString VORUdovarViewModel::activeTabIDText() const
{
    // Empty when no id is set.
    return activeTabID_ ? QString::fromStdString(activeTabID_->uuidString()) : QString();
}

QString VORUdovarViewModel::selectedInspectorText() const
{
    // Read up to the terminating zero, so a raw value must be a zero-terminated string.
    return QString::fromUtf8(PDFInspectorTabs::rawValue(selectedInspector_).data());
}

void VORUdovarViewModel::setSelectedInspectorText(const QString& raw)
{
    // An unknown name leaves the selected inspector as it was.
    if (auto tab = PDFInspectorTabs::fromRawValue(raw.toStdString()))
        setSelectedInspector(*tab);
}

QString VORUdovarViewModel::readingThemeText() const
{
    return QString::fromUtf8(PDFReadingThemes::rawValue(readingTheme_).data());
}

void VORUdovarViewModel::setReadingThemeText(const QString& raw)
{
    if (auto theme = PDFReadingThemes::fromRawValue(raw.toStdString()))
        setReadingTheme(*theme);
}

QString VORUdovarViewModel::languageText() const
{
    return qtext(language_.rawValue());
}

namespace {

std::optional<platform::Uuid> uuid(const QString& text)
{
    return platform::Uuid::fromString(text.toStdString());
}

} // namespace

void VORUdovarViewModel::selectEditToolByName(const QString& value)
{
    if (auto tool = core::pdfEditToolFromRawValue(value.toStdString()))
        selectEditTool(*tool);
}

void VORUdovarViewModel::exportPagesAs(const QString& value, double dpi)
{
    if (auto format = core::pdfExportFormatFromRawValue(value.toStdString()))
        exportPages(*format, dpi);
}

void VORUdovarViewModel::encryptAndSaveText(const QString& userPassword, const QString& ownerPassword)
{
    encryptAndSave(userPassword.toStdString(), ownerPassword.toStdString());
}

void VORUdovarViewModel::compareWithTabByID(const QString& id)
{
    // The comparison takes the shared pointer, so the tab is looked up here. An id that matches no
    // open tab does nothing.
    if (auto value = uuid(id))
        for (const auto& tab : tabs_)
            if (tab->id() == *value)
                return compareWithTab(tab);
}

void VORUdovarViewModel::removeRedactionByID(const QString& id)
{
    if (auto value = uuid(id))
        removeRedaction(*value);
}

void VORUdovarViewModel::selectEditItemByID(const QString& id)
{
    // Unlike its neighbours, this passes unreadable text on, as an empty id, instead of ignoring
    // the call.
    selectEditItem(uuid(id));
}

void VORUdovarViewModel::deleteEditItemByID(const QString& id)
{
    if (auto value = uuid(id))
        deleteEditItem(*value);
}

void VORUdovarViewModel::selectAIProviderByName(const QString& value)
{
    if (auto provider = kit::tanuAIProviderFromRawValue(value.toStdString()))
        selectAIProvider(*provider);
}

void VORUdovarViewModel::updateAIConfigText(const QString& provider, const QString& endpointURL, const QString& model)
{
    // An unknown provider drops the whole update, including the address and the model typed with
    // it.
    if (auto value = kit::tanuAIProviderFromRawValue(provider.toStdString()))
        updateAIConfig(TanuAIConfig::make(*value, endpointURL.toStdString(), model.toStdString()));
}

void VORUdovarViewModel::runAIPresetByName(const QString& value)
{
    if (auto preset = core::pdfAIPresetActionFromRawValue(value.toStdString()))
        runAIPreset(*preset);
}

// ---------------------------------------------------------------------------
// Plain setters of the published settings

void VORUdovarViewModel::setIsSidebarVisible(bool value)
{
    assignAndAnnounce(*this, isSidebarVisible_, value);
}

void VORUdovarViewModel::setIsInspectorVisible(bool value)
{
    assignAndAnnounce(*this, isInspectorVisible_, value);
}

void VORUdovarViewModel::setIsCompressionSheetPresented(bool value)
{
    assignAndAnnounce(*this, isCompressionSheetPresented_, value);
}

void VORUdovarViewModel::setShowVersionLogsSheet(bool value)
{
    assignAndAnnounce(*this, showVersionLogsSheet_, value);
}

void VORUdovarViewModel::setIsDropTargeted(bool value)
{
    assignAndAnnounce(*this, isDropTargeted_, value);
}

} // namespace tanu::studio
