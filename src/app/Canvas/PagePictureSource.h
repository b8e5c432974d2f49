#pragma once

#include "app/Canvas/CanvasTileCache.h"
#include "platform/graphics/Geometry.h"
#include "platform/io/Bytes.h"

#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace tanu::core {
class PDFPageRenderer;
}

namespace tanu::app {

// One document as the views show it: the bytes, and the identity and
// revision that name them (a new revision means new bytes). A revision that
// follows `originRevision` of the same identity tells where each of its
// pages stood there, so the pictures of the pages it did not change stay.
struct CanvasDocument {
    std::uint64_t identity = 0;
    int revision = 0;
    std::shared_ptr<const platform::Bytes> bytes;
    int originRevision = -1;
    std::shared_ptr<const std::vector<CanvasPageOrigin>> origins = nullptr;
};

// The one source of page pictures for every view of a window: the canvas,
// the thumbnails. It owns the pictures drawn (one cache, handed over from
// revision to revision) and the readers that draw them, a few at most
// whatever the number of views: a reader is opened when more work is ready
// at once than the open readers can take, is used by one thread at a time,
// serves every revision whose bytes are the same, and is closed once the
// source has been idle a while (all but the one that read furthest into it).
//
// Work is done by priority: a page being opened, then queries a person
// waits for (a selection's text), then the canvas's pictures, then what the
// pages shown need only once they are drawn (their links), then the
// thumbnails' pictures, then long work in steps (a search). Work on a page
// far into the document goes to the reader that has read that far, waiting
// for it while it is busy. Each client (a canvas, a thumbnail) has its own
// list of pictures wanted, which its next request replaces, so scrolling
// re-sorts the work instead of queueing behind it. Results arrive on the main thread as signals, the pictures
// already in the cache.
class PagePictureSource : public QObject, public std::enable_shared_from_this<PagePictureSource> {
    Q_OBJECT
  public:
    // `readers` 0: one per core, at most maxReaders.
    explicit PagePictureSource(int readers = 0, QObject* parent = nullptr);
    ~PagePictureSource() override;

    // Four readers draw a screenful of pages at once; each more holds
    // another copy of the document's caches for little gain.
    static constexpr int maxReaders = 4;
    // How long the source is idle before it closes the readers it does not need.
    static constexpr std::chrono::milliseconds idleReaders{1500};
    // How long a worker thread waits for more work before it ends: the
    // allocator keeps what a thread freed (the pictures it drew, what its
    // readers read) for that thread until it allocates again or ends.
    static constexpr std::chrono::milliseconds idleWorkers{2000};

    // A document identity no other document of this source has.
    std::uint64_t newIdentity() { return nextIdentity_++; }

    // The document the views show now. A revision that follows the one
    // shown (same identity, `originRevision` the revision shown) takes over
    // its pictures as its origins say; one with the same bytes keeps them
    // all. Unless a view loads it in the same turn of the event loop (see
    // load), the source reads its page sizes itself. Main thread.
    void show(const CanvasDocument& document);
    const CanvasDocument& shown() const { return shown_; }
    // The page sizes of the document shown, once read (empty until then).
    const std::vector<platform::Size>& shownPageSizes() const { return shownSizes_; }

    CanvasTileCache& pictures() { return pictures_; }
    const CanvasTileCache& pictures() const { return pictures_; }

    // Opens the document, reports its pages with every size taken as the
    // size of `firstPage` (reading all sizes of a long document takes a
    // while), renders `firstPage` at `pixelsPerPoint`, then reads the real
    // sizes and reports them (sizesRead, also when they are all the same);
    // all in one pass of one reader, before any other work. `renderFirst`
    // false: the first page's picture is there already.
    void load(const CanvasDocument& document, int firstPage, double pixelsPerPoint, bool renderFirst = true);

    struct Request {
        CanvasTileKey key;
        double pixelsPerPoint = 1;
    };
    enum class Priority { canvas = 0, thumbnail = 1 };
    // Replaces the requests of `client` not yet started; a page being drawn
    // at the requested scale or a sharper one is not asked again. An empty
    // list withdraws the client's requests (a view going away).
    void request(const void* client, Priority priority, const CanvasDocument& document, std::vector<Request> requests);

    // Runs `job`, which reads page `page`, with a reader of `document` on a
    // worker and then the continuation it returns on the main thread:
    // before the pictures, or, `afterCanvas`, once the canvas's pictures
    // asked for are drawn.
    using Query = std::function<std::function<void()>(const core::PDFPageRenderer&)>;
    enum class QueryOrder { beforePictures, afterCanvas };
    void query(const CanvasDocument& document, int page, Query job, QueryOrder order = QueryOrder::beforePictures);
    // Runs `step` with a reader of `bytes` on a worker once no picture
    // waits, and again after the pictures asked for meanwhile, for as long
    // as it returns true: long work with the readers in short steps that
    // keep the pictures coming. `step` gets no reader when the bytes cannot
    // be read.
    using Step = std::function<bool(const core::PDFPageRenderer*)>;
    void readInSteps(std::shared_ptr<const platform::Bytes> bytes, Step step);

    // The most readers open at once, those open now, and how many were
    // opened in all.
    int readerBudget() const { return budget_; }
    int openReaders();
    int readersOpened();
    // Nothing being read or drawn, and every picture drawn handed over.
    // Main thread.
    bool isIdle();
    // Closes the readers but the one that read furthest, which lets go of the
    // page it drew last, as the source does by itself once idle a while;
    // nothing while work is running.
    void closeIdleReaders();

  signals:
    void loaded(quint64 identity, int revision, std::vector<tanu::platform::Size> pageSizes);
    void sizesRead(quint64 identity, int revision, std::vector<tanu::platform::Size> pageSizes);
    void loadFailed(quint64 identity, int revision);
    // A picture of the document shown arrived; it is in pictures().
    void pictureArrived(tanu::app::CanvasTileKey key);
    // Another document or revision is shown, or its page sizes were read.
    void shownChanged();

  private:
    // The order of the work, first first.
    enum class Rank { open, query, canvas, afterCanvas, thumbnail, step };
    struct Job {
        CanvasDocument document;
        Rank rank = Rank::open;
        // The page the job reads, if one.
        int page = -1;
        const void* client = nullptr;
        // A picture to draw, a step, or else some work with the reader.
        std::optional<Request> picture;
        Step step;
        std::function<void(const core::PDFPageRenderer&)> work;
        std::function<void()> failed; // the reader could not be opened
    };
    struct Reader {
        std::shared_ptr<const platform::Bytes> bytes;
        std::unique_ptr<core::PDFPageRenderer> renderer;
        bool busy = false;
        std::chrono::steady_clock::time_point used;
        // The furthest page it has read: the pages up to it come at once,
        // those past it only after the page tree is read that far (in a
        // long document, longer than drawing the page).
        int reach = -1;
    };
    void enqueue(Job job);
    void startWorkers();
    void workerLoop();
    // Takes a free reader of the job's bytes, one that reached `page` if
    // there is one, or a place for one (locked).
    Reader* takeReader(const CanvasDocument& document, int page);
    // Whether the job's page is left to a reader at work that reached it,
    // none free having reached it (locked).
    bool waitsForReader(const Job& job) const;
    void deliver(CanvasTileKey key, QImage image);
    static QImage renderTile(const core::PDFPageRenderer& reader, int page, double pixelsPerPoint);

    const int budget_;
    QThreadPool workers_;
    std::mutex mutex_;
    std::list<Job> queue_;
    std::set<CanvasTileKey> inFlight_;
    std::list<Reader> readers_;
    int runningWorkers_ = 0;
    int readersOpened_ = 0;
    bool stopping_ = false;

    // Main thread only.
    int loads_ = 0;
    CanvasDocument shown_;
    // The document and revision last loaded.
    std::pair<std::uint64_t, int> loadedFor_{0, -1};
    std::vector<platform::Size> shownSizes_;
    CanvasTileCache pictures_;
    QTimer idleTimer_;
    std::uint64_t nextIdentity_ = 1;
};

} // namespace tanu::app

Q_DECLARE_METATYPE(tanu::app::CanvasTileKey)
