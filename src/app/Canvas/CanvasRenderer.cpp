/*
 * Draws document pages on pool threads and hands the results to the main thread through queued
 * calls. load and request feed one pool, query a second pool of a single thread, and each pool
 * thread gets its own reader from readerFor. One mutex guards the job queue, the set of pictures
 * being drawn, the map of readers and the stop flag. A key enters inFlight_ before its drawing
 * starts and leaves it in deliver's main-thread callback, which is what request and isIdle rely
 * on.
 */
#include "app/Canvas/CanvasRenderer.h"

#include "core/Engine/PDFPageRenderer.h"
#include "platform/pdf/PdfPageReader.h"

#include <QMetaObject>

#include <algorithm>

namespace tanu::app {

const core::PDFPageRenderer& CanvasRenderer::readerFor(const CanvasDocument& document)
{
    ThreadReader* reader = nullptr;
    {
        std::lock_guard lock(mutex_);
        // The mutex covers only the map. The reader itself sits behind a unique_ptr, so the
        // pointer taken here stays good while other threads add their slots.
        auto& slot = readers_[std::this_thread::get_id()];
        if (!slot)
            slot = std::make_unique<ThreadReader>();
        reader = slot.get();
    }
    // Only this thread ever touches its reader.
    if (!reader->renderer || reader->identity != document.identity || reader->revision != document.revision) {
        // The old reader goes first, so two are not held at once; if opening throws, renderer
        // stays null and the next call tries again.
        reader->renderer.reset();
        reader->renderer = std::make_unique<core::PDFPageRenderer>(document.bytes);
        reader->identity = document.identity;
        reader->revision = document.revision;
    }
    return *reader->renderer;
}

CanvasRenderer::CanvasRenderer(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<CanvasTileKey>();
    qRegisterMetaType<std::vector<platform::Size>>();
    // Rasterising is CPU-bound; leave the main thread and one core alone.
    tiles_.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 2, 1, 4));
    // Threads do not expire, so a thread id keeps naming the same thread and its open reader stays
    // of use between jobs.
    tiles_.setExpiryTimeout(-1);
    queries_.setMaxThreadCount(1);
    queries_.setExpiryTimeout(-1);
}

CanvasRenderer::~CanvasRenderer()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    tiles_.waitForDone();
    queries_.waitForDone();
    // The workers are idle: their readers go now, not at some thread's exit.
    readers_.clear();
}

int CanvasRenderer::workerCount() const
{
    return tiles_.maxThreadCount();
}

QImage CanvasRenderer::renderTile(const core::PDFPageRenderer& reader, int page, double pixelsPerPoint)
{
    core::RasterPage raster = reader.rasterize(page, 72.0 * pixelsPerPoint);
    // The QImage below only wraps the surface's memory, which goes with raster on return; copy()
    // gives the caller pixels of its own.
    const platform::ImageSurface& surface = raster.image.surface();
    // The raster's rows are 32-bit xRGB words, which is Qt's RGB32.
    return QImage(surface.data(), surface.width(), surface.height(), surface.stride(), QImage::Format_RGB32).copy();
}

void CanvasRenderer::load(const CanvasDocument& document, int firstPage, double pixelsPerPoint, bool renderFirst)
{
    ++loads_;
    tiles_.start([this, document, firstPage, pixelsPerPoint, renderFirst] {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
        }
        try {
            const core::PDFPageRenderer& reader = readerFor(document);
            const platform::PdfPageReader& pdf = reader.reader();
            int count = pdf.pageCount();
            // An empty document gives the range 0 to 0; page 12 of a 10-page one becomes 9.
            int first = std::clamp(firstPage, 0, std::max(0, count - 1));
            std::vector<platform::Size> sizes(size_t(count), count > 0 ? pdf.uprightSize(first) : platform::Size{});
            CanvasTileKey key{document.identity, document.revision, first, CanvasTileKey::quantize(pixelsPerPoint)};
            const bool render = count > 0 && renderFirst;
            // Drawn here: the requests that follow the layout do not ask for it again.
            if (render) {
                // The key must be in before loaded is posted, since a request may follow that
                // signal at once.
                std::lock_guard lock(mutex_);
                inFlight_.insert(key);
            }
            QMetaObject::invokeMethod(
                this, [this, document, sizes] { emit loaded(document.identity, document.revision, sizes); },
                Qt::QueuedConnection);
            if (render) {
                QImage image;
                // A failed drawing is not a failed load: the null image still goes to deliver,
                // which frees the key.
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
                    emit sizesRead(document.identity, document.revision, sizes);
                },
                Qt::QueuedConnection);
        } catch (const std::exception&) {
            // Reached when the document cannot be opened or a size cannot be read, so loadFailed
            // can also come after loaded.
            QMetaObject::invokeMethod(
                this,
                [this, document] {
                    --loads_;
                    emit loadFailed(document.identity, document.revision);
                },
                Qt::QueuedConnection);
        }
    });
}

void CanvasRenderer::deliver(CanvasTileKey key, QImage image)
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
            if (!image.isNull())
                emit tileReady(key, image);
        },
        Qt::QueuedConnection);
}

bool CanvasRenderer::isIdle()
{
    if (loads_ > 0)
        return false;
    std::lock_guard lock(mutex_);
    return queue_.empty() && inFlight_.empty();
}

void CanvasRenderer::request(const CanvasDocument& document, std::vector<Request> requests)
{
    {
        std::lock_guard lock(mutex_);
        queue_.clear();
        for (Request& r : requests) {
            // Not while a picture of the page as sharp or sharper is being drawn.
            auto drawing = inFlight_.lower_bound({r.key.document, r.key.revision, r.key.page, r.key.pixelScale});
            // The set is ordered by scale within a page, so this is the least scale not below the
            // wanted one: for 1500, a drawing at 2000 skips the request, one at 1000 does not.
            if (drawing != inFlight_.end() && drawing->document == r.key.document &&
                drawing->revision == r.key.revision && drawing->page == r.key.page)
                continue;
            queue_.push_back(Job{document, r});
        }
    }
    startWorkers();
}

void CanvasRenderer::startWorkers()
{
    std::lock_guard lock(mutex_);
    // With 6 jobs, 4 threads allowed and 1 worker running, 3 more start; a negative result starts
    // none.
    int wanted = std::min<int>(static_cast<int>(queue_.size()), tiles_.maxThreadCount()) - runningWorkers_;
    for (int i = 0; i < wanted; ++i) {
        ++runningWorkers_;
        tiles_.start([this] { workerLoop(); });
    }
}

void CanvasRenderer::workerLoop()
{
    for (;;) {
        Job job;
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || queue_.empty()) {
                // Counted down under the lock that saw the queue empty, so startWorkers does not
                // count on a worker that is leaving.
                --runningWorkers_;
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
            inFlight_.insert(job.request.key);
        }
        QImage image;
        try {
            image = renderTile(readerFor(job.document), job.request.key.page, job.request.pixelsPerPoint);
        } catch (const std::exception&) {
            // A page that cannot be drawn stays blank.
        }
        deliver(job.request.key, std::move(image));
    }
}

void CanvasRenderer::query(const CanvasDocument& document, Query job)
{
    queries_.start([this, document, job = std::move(job)] {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
        }
        std::function<void()> then;
        try {
            then = job(readerFor(document));
        } catch (const std::exception&) {
            // A query that throws ends here: no continuation runs and no signal tells of it.
            return;
        }
        if (then)
            QMetaObject::invokeMethod(this, std::move(then), Qt::QueuedConnection);
    });
}

} // namespace tanu::app
