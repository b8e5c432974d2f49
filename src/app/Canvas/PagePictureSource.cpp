/*
 * Serves pictures, page sizes and other reads of documents from one pool of workers and one set of
 * readers. Every job goes into queue_; a worker takes the lowest rank first, borrows a reader,
 * runs the job and posts results back to the object's thread, where the shown document, its sizes,
 * the picture cache and loads_ are kept. mutex_ guards the queue, inFlight_, the list of readers
 * and the worker count. A borrowed reader is marked busy and used without the lock. When the last
 * worker leaves, a timer starts that closes all readers but one.
 */
#include "app/Canvas/PagePictureSource.h"

#include "core/Engine/PDFPageRenderer.h"
#include "platform/pdf/PdfPageReader.h"
#include "platform/system/SystemMemory.h"

#include <QMetaObject>

#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>

namespace tanu::app {

namespace {

bool sameBytes(const std::shared_ptr<const platform::Bytes>& a, const std::shared_ptr<const platform::Bytes>& b)
{
    if (a == b)
        return true;
    // Contents are compared only when the pointers differ and the sizes match; two null pointers
    // are equal by the first test, a single null is unequal.
    return a && b && a->size() == b->size() && (a->empty() || std::memcmp(a->data(), b->data(), a->size()) == 0);
}

} // namespace

PagePictureSource::PagePictureSource(int readers, QObject* parent)
    : QObject(parent), budget_(readers > 0 ? readers : std::clamp(QThread::idealThreadCount(), 1, maxReaders))
{
    qRegisterMetaType<CanvasTileKey>();
    qRegisterMetaType<std::vector<platform::Size>>();
    workers_.setMaxThreadCount(budget_);
    // Threads may expire here: the readers live in readers_, not with a thread, so the next worker
    // finds them open.
    workers_.setExpiryTimeout(static_cast<int>(idleWorkers.count()));
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(idleReaders);
    connect(&idleTimer_, &QTimer::timeout, this, &PagePictureSource::closeIdleReaders);
}

PagePictureSource::~PagePictureSource()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    workers_.waitForDone();
    // The workers are done: their readers go now.
    readers_.clear();
}

int PagePictureSource::readersOpened()
{
    std::lock_guard lock(mutex_);
    return readersOpened_;
}

int PagePictureSource::openReaders()
{
    std::lock_guard lock(mutex_);
    // Counts the readers that hold a document now; readersOpened_ counts each successful opening,
    // reopenings included.
    return static_cast<int>(
        std::count_if(readers_.begin(), readers_.end(), [](const Reader& r) { return r.renderer != nullptr; }));
}

QImage PagePictureSource::renderTile(const core::PDFPageRenderer& reader, int page, double pixelsPerPoint)
{
    core::RasterPage raster = reader.picture(page, pixelsPerPoint);
    const platform::ImageSurface& surface = raster.image.surface();
    // The raster's rows are 32-bit xRGB words, which is Qt's RGB32.
    return QImage(surface.data(), surface.width(), surface.height(), surface.stride(), QImage::Format_RGB32).copy();
}

void PagePictureSource::show(const CanvasDocument& document)
{
    if (document.identity == shown_.identity && document.revision == shown_.revision && document.bytes == shown_.bytes)
        return;
    if (document.identity != shown_.identity) {
        // Another document: the pictures of the one before are no use any more.
        pictures_.clear();
    } else if (document.revision != shown_.revision) {
        if (sameBytes(document.bytes, shown_.bytes)) {
            // A revision that left the bytes as they were changed no page.
            std::vector<CanvasPageOrigin> same(
                std::max(shownSizes_.size(), document.origins ? document.origins->size() : 0));
            // Each page comes from itself, so its pictures stay exact under the new revision, and
            // shownSizes_ is kept without a new load.
            for (size_t p = 0; p < same.size(); ++p)
                same[p] = {int(p), true};
            pictures_.carry(document.identity, shown_.revision, document.revision, same);
            shown_ = document;
            emit shownChanged();
            return;
        }
        // Origins only describe the step from originRevision. If another revision is shown,
        // nothing is carried, and the old pictures stay under their own revision, where lookups
        // for the new one do not find them.
        if (document.origins && document.originRevision == shown_.revision)
            pictures_.carry(document.identity, shown_.revision, document.revision, *document.origins);
    }
    shown_ = document;
    shownSizes_.clear();
    emit shownChanged();
    if (document.identity == 0 || !document.bytes)
        return;
    // The views that ask for pictures at the page's size need the sizes.
    QMetaObject::invokeMethod(
        this,
        [this, document] {
            // By the time this runs, a view may have called load itself or another document may be
            // shown; either makes this load needless.
            if (shown_.identity == document.identity && shown_.revision == document.revision &&
                loadedFor_ != std::pair{document.identity, document.revision})
                load(document, 0, 1, false);
        },
        Qt::QueuedConnection);
}

void PagePictureSource::enqueue(Job job)
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        queue_.push_back(std::move(job));
    }
    // The lock is released by now; startWorkers takes the same mutex, which is not recursive.
    startWorkers();
}

void PagePictureSource::load(const CanvasDocument& document, int firstPage, double pixelsPerPoint, bool renderFirst)
{
    ++loads_;
    loadedFor_ = {document.identity, document.revision};
    Job job;
    job.document = document;
    job.rank = Rank::open;
    job.failed = [this, document] {
        QMetaObject::invokeMethod(
            this,
            [this, document] {
                --loads_;
                emit loadFailed(document.identity, document.revision);
            },
            Qt::QueuedConnection);
    };
    job.work = [this, document, firstPage, pixelsPerPoint, renderFirst](const core::PDFPageRenderer& reader) {
        const platform::PdfPageReader& pdf = reader.reader();
        int count = pdf.pageCount();
        int first = std::clamp(firstPage, 0, std::max(0, count - 1));
        std::vector<platform::Size> sizes(size_t(count), count > 0 ? pdf.uprightSize(first) : platform::Size{});
        CanvasTileKey key{document.identity, document.revision, first, CanvasTileKey::quantize(pixelsPerPoint)};
        const bool render = count > 0 && renderFirst;
        // Drawn here: the requests that follow the layout do not ask for it again.
        if (render) {
            std::lock_guard lock(mutex_);
            inFlight_.insert(key);
        }
        QMetaObject::invokeMethod(
            this,
            [this, document, sizes] {
                // These sizes are provisional: they fill an empty list but do not replace sizes
                // already there.
                if (document.identity == shown_.identity && document.revision == shown_.revision &&
                    shownSizes_.empty()) {
                    shownSizes_ = sizes;
                    emit shownChanged();
                }
                emit loaded(document.identity, document.revision, sizes);
            },
            Qt::QueuedConnection);
        if (render) {
            QImage image;
            // Caught here so that a page that fails to draw does not fail the load; the null image
            // still clears the key.
            try {
                image = renderTile(reader, first, pixelsPerPoint);
            } catch (const std::exception&) {
            }
            deliver(key, std::move(image));
        }
        for (int i = 0; i < count; ++i)
            sizes[size_t(i)] = pdf.uprightSize(i);
        QMetaObject::invokeMethod(
            this,
            [this, document, sizes] {
                --loads_;
                // shownChanged comes only if the real sizes differ from those shown; sizesRead is
                // emitted in either case.
                if (document.identity == shown_.identity && document.revision == shown_.revision &&
                    shownSizes_ != sizes) {
                    shownSizes_ = sizes;
                    emit shownChanged();
                }
                emit sizesRead(document.identity, document.revision, sizes);
            },
            Qt::QueuedConnection);
    };
    enqueue(std::move(job));
}

void PagePictureSource::deliver(CanvasTileKey key, QImage image)
{
    // Still drawing until the picture is on the main thread, so that no
    // request in between asks for it again.
    QMetaObject::invokeMethod(
        this,
        [this, key, image = std::move(image)] {
            {
                std::lock_guard lock(mutex_);
                inFlight_.erase(key);
            }
            // The key is freed even when the picture is dropped for being null or of a document or
            // revision no longer shown.
            if (image.isNull() || key.document != shown_.identity || key.revision != shown_.revision)
                return;
            // Inserted first, so a slot of pictureArrived finds it in the cache.
            pictures_.insert(key, image);
            emit pictureArrived(key);
        },
        Qt::QueuedConnection);
}

bool PagePictureSource::isIdle()
{
    if (loads_ > 0)
        return false;
    std::lock_guard lock(mutex_);
    // Running workers count too, since a query or a step leaves no trace in inFlight_.
    return queue_.empty() && inFlight_.empty() && runningWorkers_ == 0;
}

void PagePictureSource::request(const void* client, Priority priority, const CanvasDocument& document,
                                std::vector<Request> requests)
{
    {
        std::lock_guard lock(mutex_);
        // Only this client's waiting pictures go; other clients' pictures and jobs without a
        // picture stay. An empty list therefore just cancels.
        queue_.remove_if([client](const Job& job) { return job.picture && job.client == client; });
        for (Request& r : requests) {
            // Not while a picture of the page as sharp or sharper is being drawn.
            auto drawing = inFlight_.lower_bound({r.key.document, r.key.revision, r.key.page, r.key.pixelScale});
            if (drawing != inFlight_.end() && drawing->document == r.key.document &&
                drawing->revision == r.key.revision && drawing->page == r.key.page)
                continue;
            Job job;
            job.document = document;
            job.rank = priority == Priority::canvas ? Rank::canvas : Rank::thumbnail;
            job.page = r.key.page;
            job.client = client;
            job.picture = r;
            queue_.push_back(std::move(job));
        }
    }
    startWorkers();
}

void PagePictureSource::query(const CanvasDocument& document, int page, Query query, QueryOrder order)
{
    Job job;
    job.document = document;
    job.rank = order == QueryOrder::afterCanvas ? Rank::afterCanvas : Rank::query;
    job.page = page;
    job.work = [this, query = std::move(query)](const core::PDFPageRenderer& reader) {
        std::function<void()> then;
        try {
            then = query(reader);
        } catch (const std::exception&) {
            return;
        }
        if (then)
            QMetaObject::invokeMethod(this, std::move(then), Qt::QueuedConnection);
    };
    enqueue(std::move(job));
}

void PagePictureSource::readInSteps(std::shared_ptr<const platform::Bytes> bytes, Step step)
{
    Job job;
    // Only the bytes are set, and readers are matched by bytes, so the job needs no identity or
    // revision. The step gets a null renderer when the bytes cannot be opened, and returns true to
    // be called again.
    job.document.bytes = std::move(bytes);
    job.rank = Rank::step;
    job.step = std::move(step);
    enqueue(std::move(job));
}

void PagePictureSource::startWorkers()
{
    std::lock_guard lock(mutex_);
    // With 3 jobs, a budget of 4 and 1 worker running, 2 start. The count does not exceed budget_,
    // which takeReader depends on.
    int wanted = std::min<int>(static_cast<int>(queue_.size()), budget_) - runningWorkers_;
    for (int i = 0; i < wanted; ++i) {
        ++runningWorkers_;
        workers_.start([this] { workerLoop(); });
    }
}

bool PagePictureSource::waitsForReader(const Job& job) const
{
    if (job.page < 0)
        return false;
    bool reachedByBusy = false;
    for (const Reader& reader : readers_) {
        if (!reader.renderer || reader.bytes != job.document.bytes || reader.reach < job.page)
            continue;
        // A free reader that got as far as the page can take it now. Page 300 waits if the only
        // reader that reached it is busy; if none reached it, the job does not wait.
        if (!reader.busy)
            return false;
        reachedByBusy = true;
    }
    return reachedByBusy;
}

// The caller holds mutex_. Readers sit in a list, so the returned pointer stays valid when others
// are added.
PagePictureSource::Reader* PagePictureSource::takeReader(const CanvasDocument& document, int page)
{
    Reader* free = nullptr;
    Reader* open = nullptr;
    for (Reader& reader : readers_) {
        if (reader.busy)
            continue;
        // For page 50, readers at 20, 60 and 90, met in that order, give the one at 60; readers at
        // 10 and 30 give the one at 30.
        if (reader.renderer && reader.bytes == document.bytes) {
            // The one that reached furthest, and of those reaching the page the first.
            if (!open || (open->reach < page && reader.reach > open->reach))
                open = &reader;
            continue;
        }
        if (!free || reader.used < free->used)
            free = &reader;
    }
    // Comparing contents can read the whole document, so it is tried only when no free reader has
    // the same pointer.
    if (!open)
        for (Reader& reader : readers_)
            if (!reader.busy && reader.renderer && sameBytes(reader.bytes, document.bytes)) {
                open = &reader;
                break;
            }
    if (open) {
        open->busy = true;
        return open;
    }
    // Below the budget a new reader is added even if another is free, so readers of other bytes
    // stay open.
    if (static_cast<int>(readers_.size()) < budget_) {
        readers_.push_back(Reader{});
        free = &readers_.back();
    }
    // Each worker holds one reader at most, so with every reader open one
    // of them is free: the least recently used, to be opened anew.
    free->busy = true;
    return free;
}

void PagePictureSource::workerLoop()
{
    for (;;) {
        Job job;
        Reader* reader = nullptr;
        {
            std::lock_guard lock(mutex_);
            // A page far into the document is left to a reader that
            // reached it while one is at work: it is done with it sooner
            // than another reader reads the page tree that far.
            auto next = queue_.end();
            // The strict comparison keeps the order of arrival within a rank.
            for (auto it = queue_.begin(); it != queue_.end(); ++it)
                if ((next == queue_.end() || it->rank < next->rank) && !waitsForReader(*it))
                    next = it;
            // Jobs may still be queued here. They wait for a busy reader, whose worker comes back
            // to this loop after its job and can take them.
            if (stopping_ || next == queue_.end()) {
                --runningWorkers_;
                // A QTimer has to be started on its own thread, so the call is queued there.
                if (runningWorkers_ == 0 && !stopping_)
                    QMetaObject::invokeMethod(&idleTimer_, qOverload<>(&QTimer::start), Qt::QueuedConnection);
                return;
            }
            job = std::move(*next);
            queue_.erase(next);
            if (job.picture)
                inFlight_.insert(job.picture->key);
            reader = takeReader(job.document, std::max(job.page, 0));
        }
        // The reader is this thread's until it is given back.
        if (!reader->renderer || reader->bytes != job.document.bytes) {
            // Equal bytes behind another pointer keep the open renderer; only the pointer is taken
            // over below, so the next match is by pointer.
            if (!reader->renderer || !sameBytes(reader->bytes, job.document.bytes)) {
                reader->renderer.reset();
                reader->reach = -1;
                try {
                    // Opened without the lock, so other workers go on meanwhile. If it throws,
                    // renderer stays null and a later job tries anew.
                    reader->renderer = std::make_unique<core::PDFPageRenderer>(job.document.bytes);
                    std::lock_guard lock(mutex_);
                    ++readersOpened_;
                } catch (const std::exception&) {
                }
            }
            reader->bytes = job.document.bytes;
        }
        const core::PDFPageRenderer* renderer = reader->renderer.get();
        bool again = false;
        if (job.step) {
            try {
                again = job.step(renderer);
            } catch (const std::exception&) {
            }
        } else if (job.picture) {
            QImage image;
            if (renderer) {
                try {
                    image = renderTile(*renderer, job.picture->key.page, job.picture->pixelsPerPoint);
                } catch (const std::exception&) {
                    // A page that cannot be drawn stays blank.
                }
            }
            deliver(job.picture->key, std::move(image));
        } else if (renderer) {
            try {
                job.work(*renderer);
            } catch (const std::exception&) {
                if (job.failed)
                    job.failed();
            }
        } else if (job.failed) {
            job.failed();
        }
        // Once this lock is released another worker may take the reader, so everything still to be
        // noted on it is written before that.
        std::lock_guard lock(mutex_);
        reader->busy = false;
        reader->used = std::chrono::steady_clock::now();
        if (again && !stopping_) {
            // Behind the work asked for meanwhile.
            queue_.push_back(std::move(job));
            continue;
        }
        if (!renderer)
            continue;
        // Reach only grows while the renderer stays: after page 40, a job for page 12 leaves it at
        // 40.
        if (job.page >= 0)
            reader->reach = std::max(reader->reach, job.page);
        else if (job.rank == Rank::open)
            reader->reach = std::numeric_limits<int>::max(); // a load reads every page's size
    }
}

void PagePictureSource::closeIdleReaders()
{
    // Declared outside the locked block: the readers are destroyed after the mutex is released, so
    // nobody waits for that.
    std::list<Reader> closing;
    {
        std::lock_guard lock(mutex_);
        // Work that came since the timer started calls the closing off; the last worker to leave
        // starts the timer again.
        if (runningWorkers_ > 0 || !queue_.empty() || readers_.empty())
            return;
        // The one kept is the one that reached furthest, of those the last used.
        auto last = std::max_element(readers_.begin(), readers_.end(), [](const Reader& a, const Reader& b) {
            return std::tie(a.reach, a.used) < std::tie(b.reach, b.used);
        });
        // The readers before last go first, which makes it the front, then those behind it. With
        // reaches 5, 90 and 20, the reader at 90 stays.
        closing.splice(closing.end(), readers_, readers_.begin(), last);
        closing.splice(closing.end(), readers_, std::next(readers_.begin()), readers_.end());
        // No worker runs: the one kept keeps only what the next page needs.
        if (readers_.front().renderer)
            readers_.front().renderer->reader().forgetDrawnPage();
    }
    // Has to come before the release below, as the memory of these readers is free only after
    // this.
    closing.clear();
    // What they held goes back to the system, not only to the allocator.
    platform::releaseFreeMemory();
}

} // namespace tanu::app
