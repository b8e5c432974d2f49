#include "platform/pdf/PdfDocumentScan.h"

#include "PdfDocumentImpl.h"
#include "PdfObjectPicker.h"

#include <qpdf/QPDF.hh>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace tanu::platform {

namespace {

// The page tree is cut into about this many runs per worker, so that runs
// of heavy pages (an index full of links) even out.
constexpr long long kRunsPerWorker = 16;
// A worker per this many pages at most: small files are read here alone.
// A reader reads each page's object alone (ObjectPicker), so that opening
// a reader, which reads the cross-reference table, is much of the work of
// a few hundred pages.
constexpr long long kPagesPerWorker = 128;
// The workers at most, each with one reader, which holds its own
// cross-reference table (3.7 MB for 59,470 objects) and the page objects
// it read. On R's reference manual 4 workers read the pages as fast as 8
// did, in two thirds of the memory.
constexpr long long kMaxWorkers = 4;
// The outline's destinations are read in about this many pieces per
// worker, each by a reader of its own.
constexpr std::size_t kDestinationPiecesPerWorker = 2;

using PageIndex = std::unordered_map<QPDFObjGen, int, ObjGenHash>;

std::unique_ptr<QPDF> openReader(std::string_view bytes)
{
    return openQpdf(bytes, "document");
}

// Whether a node of the page tree holds nothing that reading the tree as
// PdfDocument does drops: flattening it keeps the keys of the top node
// and moves those its pages inherit down to them, and drops any other key
// of a node below the top with a warning.
bool flattensQuietly(QPDFObjectHandle node)
{
    if (!node.hasKey("/Parent"))
        return true;
    static const std::set<std::string> kept = {"/Type",     "/Parent",  "/Kids",      "/Count",
                                               "/MediaBox", "/CropBox", "/Resources", "/Rotate"};
    for (const std::string& key : node.getKeys())
        if (!kept.count(key))
            return false;
    return true;
}

// Kids `from`...`to` - 1 of a node of the page tree: what a worker reads at a time.
struct Run {
    QPDFObjGen node;
    int depth = 0;
    int from = 0;
    int to = 0;
};

// What a worker read of a run.
struct RunResult {
    std::vector<QPDFObjGen> pages;
    std::vector<std::vector<PdfAnnotation>> annotations;
    std::vector<QPDFObjGen> nodes;
};

// Reads runs of the page tree with one reader.
class RunReader {
  public:
    RunReader(ObjectPicker& picker, PdfDocumentScan::Parts parts) : picker_(picker), parts_(parts) {}

    // False when what it reads does not hold together.
    bool read(const Run& run, RunResult& out)
    {
        picker_.pick(run.node);
        QPDFObjectHandle node = picker_.qpdf().getObject(run.node);
        QPDFObjectHandle kids = node.getKey("/Kids");
        picker_.pick(kids);
        if (!kids.isArray() || run.to > kids.getArrayNItems())
            return false;
        for (int i = run.from; i < run.to; ++i) {
            QPDFObjectHandle kid = kids.getArrayItem(i);
            picker_.pick(kid);
            std::optional<PageTreeKid> entry = soundKid(node, kid);
            if (!entry)
                return false;
            if (!entry->isNode)
                addPage(kid, out);
            else if (!readNode(kid, run.depth + 1, out))
                return false;
        }
        return true;
    }

  private:
    // A whole node, whose count must be what it holds.
    bool readNode(QPDFObjectHandle node, int depth, RunResult& out)
    {
        auto addNode = [&](QPDFObjectHandle object) {
            out.nodes.push_back(object.getObjGen());
            picker_.pickItems(object.getKey("/Kids"));
            return flattensQuietly(object);
        };
        return walkSoundNode(node, depth, addNode, [&](QPDFObjectHandle page) {
            addPage(page, out);
            return true;
        });
    }

    void addPage(QPDFObjectHandle page, RunResult& out)
    {
        out.pages.push_back(page.getObjGen());
        if (parts_.pageTreeAlone()) {
            // Nothing reads the page again: a page reached twice, which
            // would be, is not a sound tree anyway.
            picker_.qpdf().replaceObject(page.getObjGen(), QPDFObjectHandle::newNull());
            return;
        }
        if (parts_.annotations) {
            // The annotations are read and let go: a page of an index holds hundreds of links.
            picker_.pick(page.getKey("/Annots"));
            std::vector<PdfAnnotation>& annotations = out.annotations.emplace_back();
            readAnnotations(
                page, [&](QPDFObjectHandle item) { return picker_.peek(item); }, annotations);
        }
    }

    ObjectPicker& picker_;
    PdfDocumentScan::Parts parts_;
};

// Cuts the upper levels of the page tree into runs, in page order, reading
// here only nodes whose kids are nodes themselves.
class TreeCutter {
  public:
    explicit TreeCutter(long long runPages) : runPages_(std::max(1LL, runPages)) {}

    // A node whose kids are cut into runs: the pages of runs `first`...`last` - 1
    // must add up to its count.
    struct Count {
        long long declared;
        std::size_t first, last;
    };

    bool cut(QPDFObjectHandle node, int depth)
    {
        if (depth >= kMaxPageTreeDepth)
            return false;
        nodes.push_back(node.getObjGen());
        QPDFObjectHandle kids = node.getKey("/Kids");
        QPDFObjectHandle declared = node.getKey("/Count");
        if (!kids.isArray() || !isPageCount(declared) || !flattensQuietly(node))
            return false;
        const long long count = declared.getIntValue();
        const int n = kids.getArrayNItems();
        if (count > runPages_ && count > n * runPages_) {
            // Kids of many pages each: nodes, read here.
            auto sound = soundKids(node);
            if (!sound)
                return false;
            for (int i = 0; i < n; ++i) {
                const PageTreeKid& kid = (*sound)[static_cast<std::size_t>(i)];
                if (kid.isNode && kid.count > runPages_) {
                    if (!cut(kid.object, depth + 1))
                        return false;
                } else {
                    runs.push_back({node.getObjGen(), depth, i, i + 1});
                }
            }
            return true;
        }
        // Kids of a few pages each, or pages: runs of about runPages_ pages.
        const long long step = count > 0 ? std::max(1LL, n * runPages_ / count) : std::max(1, n);
        const std::size_t first = runs.size();
        for (long long i = 0; i < n; i += step)
            runs.push_back(
                {node.getObjGen(), depth, static_cast<int>(i), static_cast<int>(std::min<long long>(n, i + step))});
        counts.push_back({count, first, runs.size()});
        return true;
    }

    std::vector<Run> runs;
    std::vector<QPDFObjGen> nodes;
    std::vector<Count> counts;

  private:
    long long runPages_;
};

// Hands out work items in page order, in pieces that shrink as the work does.
class WorkQueue {
  public:
    WorkQueue(std::size_t items, std::size_t workers) : items_(items), workers_(std::max<std::size_t>(1, workers)) {}
    // Before any take().
    void setItems(std::size_t items) { items_ = items; }

    // The next piece [from, to); false when none is left.
    bool take(std::size_t& from, std::size_t& to)
    {
        std::size_t left = items_ - std::min(items_, next_.load(std::memory_order_relaxed));
        std::size_t size = std::max<std::size_t>(1, left / (2 * workers_));
        from = next_.fetch_add(size);
        if (from >= items_)
            return false;
        to = std::min(items_, from + size);
        return true;
    }

  private:
    std::size_t items_, workers_;
    std::atomic<std::size_t> next_{0};
};

// Runs `work()` on `threads` threads (none for 0), the first on this one.
template <class Work> void onThreads(long long threads, const Work& work)
{
    if (threads < 1)
        return;
    std::vector<std::thread> pool;
    for (long long i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    for (std::thread& thread : pool)
        thread.join();
}

// A reader of the bytes of its own, opened when first needed; one that
// warned reads no file as it is. With `only`, that reader alone, never
// opened nor dropped here: a file read on one thread needs no other.
class OwnReader {
  public:
    OwnReader(std::string_view bytes, const StreamTable& table, std::atomic<bool>& failed, ObjectPicker* only = nullptr)
        : bytes_(bytes), table_(table), failed_(failed), only_(only)
    {
    }
    ~OwnReader() { drop(); }
    ObjectPicker& get()
    {
        if (only_)
            return *only_;
        if (!reader_) {
            reader_ = openReader(bytes_);
            picker_.emplace(*reader_, table_);
        }
        return *picker_;
    }
    void drop()
    {
        if (reader_ && reader_->anyWarnings())
            failed_ = true;
        picker_.reset();
        reader_.reset();
    }

  private:
    std::string_view bytes_;
    const StreamTable& table_;
    std::atomic<bool>& failed_;
    ObjectPicker* only_;
    std::unique_ptr<QPDF> reader_;
    std::optional<ObjectPicker> picker_;
};

// Where an outline item's destination leads, followed as far as a look-up in
// the name tree or an object not read yet.
struct Destination {
    // What the array's first item is: the destination's page when it is
    // one. Kept apart from the reader that read it, which may go first.
    struct Target {
        QPDFObjGen object; // when indirect
        bool indirect = false;
        bool dictionary = false;
    };
    PendingDestination pending;
    std::optional<Target> target; // when followed to an array
    PdfDestination result;
};

// Takes the target of `array`, what an explicitDestination() that did not
// stop at `destination.pending` gave.
void settle(ObjectPicker& picker, Destination& destination, QPDFObjectHandle array)
{
    if (destination.pending.hops >= 0 || !array.isArray() || array.getArrayNItems() < 1)
        return;
    QPDFObjectHandle item = array.getArrayItem(0);
    picker.pick(item);
    destination.target = {item.isIndirect() ? item.getObjGen() : QPDFObjGen(), item.isIndirect(), item.isDictionary()};
}

// Follows `destination` on from the object it stopped at, read by `picker`.
void followOn(ObjectPicker& picker, Destination& destination)
{
    PendingDestination from = destination.pending;
    destination.pending = {};
    picker.pick(from.object);
    QPDF& qpdf = picker.qpdf();
    settle(picker, destination, explicitDestination(qpdf, qpdf.getObject(from.object), from.hops));
}

} // namespace

struct PdfDocumentScan::Impl {
    // What holds the bytes, and the bytes.
    std::shared_ptr<const void> owner;
    std::string_view bytes;
    // This thread's reader: the information, the outline's items and the
    // upper levels of the page tree. The workers' readers go once they read
    // a few runs of pages or a piece of the destinations.
    QPDF* reader = nullptr;
    std::unique_ptr<QPDF> ownReader; // the reader when none was given
    int pageCount = 0;
    std::map<std::string, std::string> info;
    std::optional<PdfOutlineNode> outline;
    std::vector<std::vector<PdfAnnotation>> annotations;
};

namespace {

// One reading of a file; the steps in the order they are taken. Each step
// returns false when the file is not read as it is.
class Scanner {
  public:
    Scanner(PdfDocumentScan::Impl& scan, PdfDocumentScan::Parts parts) : scan_(scan), parts_(parts) {}

    bool open()
    {
        if (scan_.bytes.substr(0, 1024).find("%PDF-") == std::string_view::npos)
            return false;
        if (!scan_.reader) {
            scan_.ownReader = openReader(scan_.bytes);
            scan_.reader = scan_.ownReader.get();
        }
        QPDF& qpdf = *scan_.reader;
        if (qpdf.isEncrypted() || qpdf.anyWarnings())
            return false;
        root_ = qpdf.getRoot().getKey("/Pages");
        QPDFObjectHandle count = root_.getKey("/Count");
        // A node with a parent is not the top: PdfDocument reads the tree
        // from the top, with a warning.
        if (!root_.isDictionary() || !root_.isIndirect() || !root_.getKey("/Type").isNameAndEquals("/Pages") ||
            !isPageCount(count) || root_.hasKey("/Parent"))
            return false;
        declared_ = count.getIntValue();
        table_ = StreamTable(qpdf);
        picker_.emplace(qpdf, table_);
        return true;
    }

    // The page tree on the workers' threads, and meanwhile, on this one, the
    // outline's items with their destinations followed as far as a look-up
    // in the name tree or an object not read yet; the workers then look the
    // names up and read the destinations where the pages are.
    bool readPageTree(long long cores)
    {
        workers_ = std::clamp(declared_ / kPagesPerWorker, 1LL, std::min(cores, kMaxWorkers));
        TreeCutter cutter(declared_ / (workers_ * kRunsPerWorker));
        if (!cutter.cut(root_, 0))
            return false;
        const std::vector<Run>& runs = cutter.runs;
        results_.resize(runs.size());
        WorkQueue queue(runs.size(), static_cast<std::size_t>(workers_));
        // The outline's look-ups in the name tree, sorted by name (each
        // thread reads a part of the tree), once this thread has walked the
        // outline: the workers take them before their next runs.
        std::vector<Destination*> names;
        WorkQueue nameQueue(0, static_cast<std::size_t>(workers_));
        std::atomic<bool> namesReady{false};
        std::atomic<std::size_t> namesLeft{0};
        auto readNames = [&](ObjectPicker& reader, std::size_t from, std::size_t to) {
            try {
                for (std::size_t i = from; i < to; ++i) {
                    Destination& destination = *names[i];
                    PendingDestination pending = std::move(destination.pending);
                    destination.pending = {};
                    settle(reader, destination,
                           explicitDestination(reader.qpdf(), QPDFObjectHandle::newString(*pending.name), pending.hops,
                                               &destination.pending));
                }
            } catch (const std::exception&) {
                failed_ = true;
            }
            if ((namesLeft -= to - from) == 0)
                sortDestinationsByStream();
        };
        // With a reader of the worker's own, which then reads the
        // destinations that lie in the object streams of its pages.
        auto readRuns = [&] {
            try {
                OwnReader own(scan_.bytes, table_, failed_, workers_ == 1 ? &*picker_ : nullptr);
                std::vector<std::size_t> read;
                for (std::size_t from, to; !failed_;) {
                    if (namesReady.load(std::memory_order_acquire) && nameQueue.take(from, to)) {
                        readNames(own.get(), from, to);
                        continue;
                    }
                    if (!queue.take(from, to))
                        break;
                    for (std::size_t i = from; i < to && !failed_; ++i) {
                        if (!RunReader(own.get(), parts_).read(runs[i], results_[i]))
                            failed_ = true;
                        read.push_back(i);
                    }
                }
                // The last look-ups are a piece each at most away.
                while (!failed_ && !byStreamReady_.load(std::memory_order_acquire))
                    std::this_thread::yield();
                if (!read.empty())
                    readDestinationsBeside(own.get(), read);
                // Then those of the streams no reader took: of no page.
                readDestinationsLeft(own);
                own.drop();
            } catch (const std::exception&) {
                failed_ = true;
            }
        };
        std::vector<std::thread> pool;
        for (long long i = 1; i < workers_; ++i)
            pool.emplace_back(readRuns);
        // Meanwhile the outline's items here.
        QPDF& qpdf = *scan_.reader;
        if (parts_.outline) {
            try {
                scan_.outline = readOutline(qpdf, [&](QPDFObjectHandle dest) {
                    if (!parts_.destinations)
                        return PdfDestination{};
                    Destination& destination = destinations_.emplace_back();
                    destination.pending.stopAtNames = true;
                    settle(*picker_, destination, explicitDestination(qpdf, dest, 0, &destination.pending));
                    return PdfDestination{};
                });
                for (Destination& destination : destinations_)
                    if (destination.pending.hops >= 0 && destination.pending.name)
                        names.push_back(&destination);
                std::sort(names.begin(), names.end(),
                          [](Destination* a, Destination* b) { return *a->pending.name < *b->pending.name; });
            } catch (const std::exception&) {
                failed_ = true;
                names.clear();
            }
        }
        namesLeft = names.size();
        nameQueue.setItems(names.size());
        namesReady.store(true, std::memory_order_release);
        if (names.empty())
            sortDestinationsByStream();
        readRuns();
        for (std::thread& thread : pool)
            thread.join();
        return !failed_ && joinPages(cutter);
    }

    // Where the outline's destinations lead: the objects not read yet by a
    // reader of the pages beside them, in the order of their object streams,
    // cut into pieces that the workers read, each piece with a reader of its
    // own, so that no reader holds the objects of the whole file.
    bool readDestinations()
    {
        if (!scan_.outline || !parts_.destinations)
            return true;
        std::vector<Destination*> pending;
        for (Destination& destination : destinations_)
            if (destination.pending.hops >= 0)
                pending.push_back(&destination);
        std::sort(pending.begin(), pending.end(), [&](Destination* a, Destination* b) {
            int streamA = streamOf(a->pending.object), streamB = streamOf(b->pending.object);
            return streamA != streamB ? streamA < streamB : a->pending.object < b->pending.object;
        });
        const std::size_t pieces =
            std::min(pending.size(), static_cast<std::size_t>(workers_) * kDestinationPiecesPerWorker);
        std::atomic<std::size_t> nextPiece{0};
        onThreads(std::min(workers_, static_cast<long long>(pieces)), [&] {
            try {
                for (std::size_t piece; !failed_ && (piece = nextPiece++) < pieces;) {
                    // A small file's few destinations are read by this thread's reader.
                    OwnReader own(scan_.bytes, table_, failed_, workers_ == 1 ? &*picker_ : nullptr);
                    ObjectPicker& reader = own.get();
                    for (std::size_t i = piece * pending.size() / pieces; i < (piece + 1) * pending.size() / pieces;
                         ++i) {
                        followOn(reader, *pending[i]);
                    }
                }
            } catch (const std::exception&) {
                failed_ = true;
            }
        });
        if (failed_)
            return false;
        for (Destination& destination : destinations_)
            if (destination.target)
                destination.result = pageOf(*destination.target);

        // In the order the items asked for them.
        std::size_t next = 0;
        auto fill = [&](auto& self, PdfOutlineNode& node) -> void {
            for (PdfOutlineNode& child : node.children) {
                if (child.destination)
                    child.destination = destinations_[next++].result;
                if (child.goToAction)
                    child.goToAction = destinations_[next++].result;
                self(self, child);
            }
        };
        fill(fill, *scan_.outline);
        return true;
    }

    bool readInformation()
    {
        QPDF& qpdf = *scan_.reader;
        QPDFObjectHandle info = qpdf.getTrailer().getKey("/Info");
        if (info.isDictionary())
            for (const std::string& key : info.getKeys())
                if (auto value = readInfoValue(qpdf, key.substr(1)))
                    scan_.info.emplace(key.substr(1), std::move(*value));
        return !failed_ && !qpdf.anyWarnings();
    }

  private:
    // Once every look-up in the name tree is done: the destinations still
    // to be read, by the object stream they lie in.
    void sortDestinationsByStream()
    {
        for (Destination& destination : destinations_) {
            if (destination.pending.hops < 0)
                continue;
            const int stream = streamOf(destination.pending.object);
            if (stream == 0)
                continue;
            auto [at, added] = streamIndex_.emplace(stream, byStream_.size());
            if (added)
                byStream_.emplace_back();
            byStream_[at->second].push_back(&destination);
        }
        streamTaken_ = std::make_unique<std::atomic<bool>[]>(byStream_.size());
        byStreamReady_.store(true, std::memory_order_release);
    }

    // Reads with `reader` the destinations in the object streams of the
    // pages of runs `read`, which it has read; each stream's by one reader.
    void readDestinationsBeside(ObjectPicker& reader, const std::vector<std::size_t>& read)
    {
        if (!byStreamReady_.load(std::memory_order_acquire))
            return;
        for (std::size_t run : read)
            for (const QPDFObjGen& page : results_[run].pages) {
                auto found = streamIndex_.find(streamOf(page));
                if (found == streamIndex_.end() || streamTaken_[found->second].exchange(true))
                    continue;
                for (Destination* destination : byStream_[found->second])
                    followOn(reader, *destination);
            }
    }

    // Reads with `reader` the destinations of the streams no reader took.
    void readDestinationsLeft(OwnReader& reader)
    {
        if (!byStreamReady_.load(std::memory_order_acquire))
            return;
        for (std::size_t stream = 0; stream < byStream_.size(); ++stream)
            if (!streamTaken_[stream].exchange(true))
                for (Destination* destination : byStream_[stream])
                    followOn(reader.get(), *destination);
    }

    // Puts the runs together in page order; a page or node reached twice,
    // or counts that do not add up, are not a sound tree.
    bool joinPages(const TreeCutter& cutter)
    {
        std::unordered_set<QPDFObjGen, ObjGenHash> nodes(cutter.nodes.begin(), cutter.nodes.end());
        if (nodes.size() != cutter.nodes.size())
            return false;
        std::vector<std::size_t> pagesBefore{0};
        for (RunResult& result : results_) {
            for (const QPDFObjGen& node : result.nodes)
                if (!nodes.insert(node).second)
                    return false;
            for (const QPDFObjGen& page : result.pages)
                if (!pageIndex_.emplace(page, scan_.pageCount++).second)
                    return false;
            pagesBefore.push_back(static_cast<std::size_t>(scan_.pageCount));
            for (auto& annotations : result.annotations)
                scan_.annotations.push_back(std::move(annotations));
        }
        for (const TreeCutter::Count& count : cutter.counts)
            if (static_cast<long long>(pagesBefore[count.last] - pagesBefore[count.first]) != count.declared)
                return false;
        return declared_ == scan_.pageCount;
    }

    // As PdfDocument's page list gives the page of a destination.
    PdfDestination pageOf(const Destination::Target& target) const
    {
        if (target.indirect) {
            auto found = pageIndex_.find(target.object);
            if (found != pageIndex_.end())
                return {PdfDestination::Kind::page, found->second};
        }
        if (!target.dictionary)
            return {};
        return {PdfDestination::Kind::pageNotInDocument, -1};
    }

    int streamOf(const QPDFObjGen& object) const { return table_.streamOf(object); }

    PdfDocumentScan::Impl& scan_;
    PdfDocumentScan::Parts parts_;
    QPDFObjectHandle root_;
    long long declared_ = 0;
    long long workers_ = 1;
    // What a worker found that is not read as it is.
    std::atomic<bool> failed_{false};
    std::vector<RunResult> results_;
    PageIndex pageIndex_;
    std::vector<Destination> destinations_;
    StreamTable table_;
    std::optional<ObjectPicker> picker_; // of this thread's reader
    std::unordered_map<int, std::size_t> streamIndex_;
    std::vector<std::vector<Destination*>> byStream_;
    std::unique_ptr<std::atomic<bool>[]> streamTaken_;
    std::atomic<bool> byStreamReady_{false};
};

} // namespace

PdfDocumentScan::PdfDocumentScan(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PdfDocumentScan::~PdfDocumentScan() = default;

namespace {

// `reader`, when given, is a reader of `bytes` for this thread.
std::unique_ptr<PdfDocumentScan::Impl> scanned(std::shared_ptr<const void> owner, std::string_view bytes,
                                               PdfDocumentScan::Parts parts, int threads, QPDF* reader = nullptr)
{
    auto impl = std::make_unique<PdfDocumentScan::Impl>();
    impl->owner = std::move(owner);
    impl->bytes = bytes;
    impl->reader = reader;
    try {
        const long long cores = threads > 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
        Scanner scanner(*impl, parts);
        if (!scanner.open() || !scanner.readPageTree(cores) || !scanner.readDestinations() ||
            !scanner.readInformation())
            return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    return impl;
}

} // namespace

std::unique_ptr<PdfDocumentScan> PdfDocumentScan::read(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                       Parts parts, int threads)
{
    if (!bytes)
        return nullptr;
    const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    std::unique_ptr<Impl> impl = scanned(std::move(bytes), view, parts, threads);
    if (!impl)
        return nullptr;
    return std::unique_ptr<PdfDocumentScan>(new PdfDocumentScan(std::move(impl)));
}

std::optional<int> scannedPageCount(QPDF& reader, std::string_view bytes, int threads)
{
    std::unique_ptr<PdfDocumentScan::Impl> impl = scanned(nullptr, bytes, {false, false, false}, threads, &reader);
    if (!impl)
        return std::nullopt;
    return impl->pageCount;
}

int PdfDocumentScan::pageCount() const
{
    return impl_->pageCount;
}

std::optional<std::string> PdfDocumentScan::info(const std::string& key) const
{
    auto found = impl_->info.find(key);
    if (found == impl_->info.end())
        return std::nullopt;
    return found->second;
}

const std::optional<PdfOutlineNode>& PdfDocumentScan::outlineRoot() const
{
    return impl_->outline;
}

const std::vector<PdfAnnotation>& PdfDocumentScan::annotations(int index) const
{
    static const std::vector<PdfAnnotation> none;
    if (index < 0 || static_cast<std::size_t>(index) >= impl_->annotations.size())
        return none;
    return impl_->annotations[static_cast<std::size_t>(index)];
}

} // namespace tanu::platform
