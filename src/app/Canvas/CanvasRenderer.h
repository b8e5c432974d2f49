#pragma once

#include "app/Canvas/CanvasTileCache.h"
#include "platform/graphics/Geometry.h"
#include "platform/io/Bytes.h"

#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace tanu::core {
class PDFPageRenderer;
}

namespace tanu::app {

// One document as the canvas shows it: the bytes, and the identity and
// revision that name them (a new revision means new bytes). A revision that
// follows `originRevision` of the same identity tells where each of its
// pages stood there, so the pictures of the pages it did not change stay.
struct CanvasDocument {
    std::uint64_t identity = 0;
    int revision = 0;
    std::shared_ptr<const platform::Bytes> bytes;
    int originRevision = -1;
    std::shared_ptr<const std::vector<CanvasPageOrigin>> origins;
};

// Renders pages off the main thread through the engine's page renderer.
// Each worker thread opens its own reader over the document's bytes and
// keeps it while the document stays the same; no reader is ever shared
// between threads. Requests are served in the order last given (visible
// pages first), so scrolling re-sorts the work instead of queueing behind
// it. Results arrive on the main thread as signals.
class CanvasRenderer : public QObject {
    Q_OBJECT
  public:
    explicit CanvasRenderer(QObject* parent = nullptr);
    ~CanvasRenderer() override;

    // Opens the document, reports its pages with every size taken as the
    // size of `firstPage` (reading all sizes of a long document takes a
    // while), renders `firstPage` at `pixelsPerPoint`, then reads the real
    // sizes and reports them (sizesRead, also when they are all the same);
    // all in one pass of one reader. `renderFirst` false: the first page's
    // picture is there already.
    void load(const CanvasDocument& document, int firstPage, double pixelsPerPoint, bool renderFirst = true);

    struct Request {
        CanvasTileKey key;
        double pixelsPerPoint = 1;
    };
    // Replaces the requests not yet started; a page being drawn at the
    // requested scale or a sharper one is not asked again.
    void request(const CanvasDocument& document, std::vector<Request> requests);

    // Runs `job` with a reader of `document` on the reader thread of queries
    // (text, links) and then the continuation it returns on the main thread.
    using Query = std::function<std::function<void()>(const core::PDFPageRenderer&)>;
    void query(const CanvasDocument& document, Query job);

    int workerCount() const;
    // Nothing being read or drawn, and every picture drawn handed over.
    // Main thread.
    bool isIdle();

  signals:
    void loaded(quint64 identity, int revision, std::vector<tanu::platform::Size> pageSizes);
    void sizesRead(quint64 identity, int revision, std::vector<tanu::platform::Size> pageSizes);
    void loadFailed(quint64 identity, int revision);
    void tileReady(tanu::app::CanvasTileKey key, QImage image);

  private:
    struct Job {
        CanvasDocument document;
        Request request;
    };
    // The reader of the calling thread: one per worker thread, reopened when
    // the document or its revision changes, never used by another thread.
    struct ThreadReader {
        std::uint64_t identity = 0;
        int revision = -1;
        std::unique_ptr<core::PDFPageRenderer> renderer;
    };
    const core::PDFPageRenderer& readerFor(const CanvasDocument& document);
    void startWorkers();
    void workerLoop();
    void deliver(CanvasTileKey key, QImage image);
    static QImage renderTile(const core::PDFPageRenderer& reader, int page, double pixelsPerPoint);

    QThreadPool tiles_;
    QThreadPool queries_;
    std::mutex mutex_;
    std::deque<Job> queue_;
    std::set<CanvasTileKey> inFlight_;
    std::map<std::thread::id, std::unique_ptr<ThreadReader>> readers_;
    int runningWorkers_ = 0;
    int loads_ = 0; // main thread only
    bool stopping_ = false;
};

} // namespace tanu::app

Q_DECLARE_METATYPE(tanu::app::CanvasTileKey)
