#include "platform/pdf/PdfDocumentScan.h"

#include "PdfDocumentImpl.h"

#include <qpdf/QPDF.hh>

#include <algorithm>
#include <atomic>
#include <map>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace tanu::platform {

namespace {

// As the page-tree rebuild: trees nested deeper are not read as they are.
constexpr int kMaxTreeDepth = 64;
// The page tree is cut into about this many runs per worker, so that runs
// of heavy pages (an index full of links) even out.
constexpr long long kRunsPerWorker = 16;
// A worker per this many pages at most: small files are read here alone.
constexpr long long kPagesPerWorker = 32;
// When no reader is kept for the destinations: the runs one reader reads
// before it goes (the workers' readers then hold half the file's objects at
// most), and the workers at most, each reader holding its own
// cross-reference table (3.7 MB for 59,470 objects). On R's reference
// manual 8 workers read it as fast as 15 kept readers did, in half the
// memory; more, each opening readers anew, were slower, and readers of
// fewer runs saved little memory for more time.
constexpr int kRunsPerReader = kRunsPerWorker / 2;
constexpr long long kMaxWorkersWithoutKeptReaders = 8;

struct ObjGenHash {
    std::size_t operator()(const QPDFObjGen& object) const noexcept
    {
        return std::hash<long long>()((static_cast<long long>(object.getObj()) << 16) ^ object.getGen());
    }
};
using PageIndex = std::unordered_map<QPDFObjGen, int, ObjGenHash>;

std::unique_ptr<QPDF> openReader(const std::vector<std::uint8_t>& bytes)
{
    return openQpdf({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, "document");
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
    std::size_t reader = 0; // which reader read it
    std::vector<QPDFObjGen> pages;
    std::vector<std::vector<PdfAnnotation>> annotations;
    std::vector<QPDFObjGen> nodes;
};

// Reads runs of the page tree with one reader.
class RunReader {
  public:
    RunReader(QPDF& qpdf, bool annotations) : qpdf_(qpdf), annotations_(annotations) {}

    // False when what it reads does not hold together.
    bool read(const Run& run, RunResult& out)
    {
        QPDFObjectHandle node = qpdf_.getObject(run.node);
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!kids.isArray() || run.to > kids.getArrayNItems())
            return false;
        for (int i = run.from; i < run.to; ++i) {
            QPDFObjectHandle kid = kids.getArrayItem(i);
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
        if (depth >= kMaxTreeDepth)
            return false;
        out.nodes.push_back(node.getObjGen());
        auto kids = soundKids(node);
        if (!kids)
            return false;
        for (const PageTreeKid& kid : *kids) {
            if (!kid.isNode)
                addPage(kid.object, out);
            else if (!readNode(kid.object, depth + 1, out))
                return false;
        }
        return true;
    }

    void addPage(QPDFObjectHandle page, RunResult& out)
    {
        out.pages.push_back(page.getObjGen());
        if (annotations_)
            out.annotations.push_back(
                PdfPage(std::make_shared<PdfPage::Impl>(PdfPage::Impl{nullptr, page})).annotations());
    }

    QPDF& qpdf_;
    bool annotations_;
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
        if (depth >= kMaxTreeDepth)
            return false;
        nodes.push_back(node.getObjGen());
        QPDFObjectHandle kids = node.getKey("/Kids");
        QPDFObjectHandle declared = node.getKey("/Count");
        if (!kids.isArray() || !isPageCount(declared))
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

// Runs `work(reader, i)` for every reader, each on its own thread (the
// first on this one).
template <class Work> void onEveryReader(const std::vector<std::unique_ptr<QPDF>>& readers, const Work& work)
{
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < readers.size(); ++i)
        threads.emplace_back([&work, &readers, i] { work(*readers[i], i); });
    work(*readers.front(), 0);
    for (std::thread& thread : threads)
        thread.join();
}

// Where an outline item's destination leads, followed as far as a look-up in
// the name tree or an object not read yet.
struct Destination {
    PendingDestination pending;
    QPDFObjectHandle array; // when followed to the end
    PdfDestination result;
};

} // namespace

struct PdfDocumentScan::Impl {
    // The readers keep what they read until the scan goes (a program that
    // keeps the scan until it ends never takes them apart).
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::vector<std::unique_ptr<QPDF>> readers; // the first one is this thread's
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
        const auto& bytes = *scan_.bytes;
        std::string_view start(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 1024));
        if (start.find("%PDF-") == std::string_view::npos)
            return false;
        scan_.readers.push_back(openReader(bytes));
        QPDF& qpdf = *scan_.readers.front();
        if (qpdf.isEncrypted() || qpdf.anyWarnings())
            return false;
        root_ = qpdf.getRoot().getKey("/Pages");
        QPDFObjectHandle count = root_.getKey("/Count");
        if (!root_.isDictionary() || !root_.isIndirect() || !root_.getKey("/Type").isNameAndEquals("/Pages") ||
            !isPageCount(count))
            return false;
        declared_ = count.getIntValue();
        return true;
    }

    // The page tree on the workers' threads, and meanwhile, on this one, the
    // outline's items with their destinations followed as far as a look-up
    // in the name tree or an object not read yet.
    bool readPageTree(long long cores)
    {
        const bool keepReaders = parts_.outline && parts_.destinations;
        const long long workers = std::clamp(declared_ / kPagesPerWorker, 1LL,
                                             keepReaders ? cores : std::min(cores, kMaxWorkersWithoutKeptReaders));
        TreeCutter cutter(declared_ / (workers * kRunsPerWorker));
        if (!cutter.cut(root_, 0))
            return false;
        const std::vector<Run>& runs = cutter.runs;
        results_.resize(runs.size());
        std::atomic<bool> failed{false};
        WorkQueue queue(runs.size(), static_cast<std::size_t>(workers));
        // With `reader` kept for the destinations, or else with readers of
        // the worker's own, a few runs each.
        auto readRuns = [&](QPDF* reader, int index) {
            std::unique_ptr<QPDF> own;
            // A reader that warned reads no file as it is.
            auto drop = [&] {
                if (own && own->anyWarnings())
                    failed = true;
                own.reset();
            };
            try {
                int runsRead = 0;
                for (std::size_t from, to; !failed && queue.take(from, to);)
                    for (std::size_t i = from; i < to && !failed; ++i) {
                        if (!keepReaders && (!own || runsRead == kRunsPerReader)) {
                            drop();
                            own = openReader(*scan_.bytes);
                            runsRead = 0;
                        }
                        results_[i].reader = index;
                        if (!RunReader(keepReaders ? *reader : *own, parts_.annotations).read(runs[i], results_[i]))
                            failed = true;
                        ++runsRead;
                    }
                drop();
            } catch (const std::exception&) {
                failed = true;
            }
        };
        // The outline's look-ups in the name tree, sorted by name (each
        // thread reads a part of the tree), once this thread has walked the
        // outline: the workers take them when they are done with the runs.
        std::vector<Destination*> names;
        WorkQueue nameQueue(0, static_cast<std::size_t>(workers));
        std::atomic<bool> namesReady{false};
        auto readNames = [&](QPDF& reader) {
            namesReady.wait(false);
            try {
                for (std::size_t from, to; !failed && nameQueue.take(from, to);)
                    for (std::size_t i = from; i < to; ++i) {
                        Destination& destination = *names[i];
                        PendingDestination pending = std::move(destination.pending);
                        destination.pending = {};
                        destination.array = explicitDestination(reader, QPDFObjectHandle::newString(*pending.name),
                                                                pending.hops, &destination.pending);
                    }
            } catch (const std::exception&) {
                failed = true;
            }
        };
        std::vector<std::unique_ptr<QPDF>> opened(static_cast<std::size_t>(workers - 1));
        std::vector<std::thread> pool;
        for (std::size_t i = 0; i < opened.size(); ++i)
            pool.emplace_back([&, i] {
                try {
                    if (keepReaders)
                        opened[i] = openReader(*scan_.bytes);
                } catch (const std::exception&) {
                    failed = true;
                    return;
                }
                readRuns(opened[i].get(), static_cast<int>(i + 1));
                if (keepReaders)
                    readNames(*opened[i]);
            });
        QPDF& qpdf = *scan_.readers.front();
        if (parts_.outline) {
            try {
                scan_.outline = readOutline(qpdf, [&](QPDFObjectHandle dest) {
                    if (!keepReaders)
                        return PdfDestination{};
                    Destination& destination = destinations_.emplace_back();
                    destination.pending.stopAtNames = true;
                    destination.array = explicitDestination(qpdf, dest, 0, &destination.pending);
                    return PdfDestination{};
                });
                for (Destination& destination : destinations_)
                    if (destination.pending.hops >= 0 && destination.pending.name)
                        names.push_back(&destination);
                std::sort(names.begin(), names.end(),
                          [](Destination* a, Destination* b) { return *a->pending.name < *b->pending.name; });
            } catch (const std::exception&) {
                failed = true;
            }
        }
        nameQueue.setItems(names.size());
        namesReady = true;
        namesReady.notify_all();
        readNames(qpdf);
        readRuns(&qpdf, 0);
        for (std::thread& thread : pool)
            thread.join();
        for (auto& reader : opened)
            if (reader)
                scan_.readers.push_back(std::move(reader));
        return !failed && joinPages(cutter);
    }

    // Where the outline's destinations lead: each object not read yet by the
    // reader that read its object stream with the pages in it, on that
    // reader's thread.
    bool readDestinations()
    {
        if (!scan_.outline || !parts_.destinations)
            return true;
        for (Destination& destination : destinations_)
            finish(destination, destination.array);
        std::atomic<bool> failed{false};

        // The object streams holding pages, by the reader that read them.
        xref_ = scan_.readers.front()->getXRefTable();
        std::unordered_map<int, std::size_t> readerOfStream;
        for (const RunResult& result : results_)
            for (const QPDFObjGen& page : result.pages)
                readerOfStream.emplace(streamOf(page), result.reader);
        readerOfStream.erase(0);
        std::vector<std::vector<Destination*>> own(scan_.readers.size());
        std::vector<Destination*> others;
        for (Destination& destination : destinations_) {
            if (destination.pending.hops < 0)
                continue;
            auto reader = readerOfStream.find(streamOf(destination.pending.object));
            (reader != readerOfStream.end() ? own[reader->second] : others).push_back(&destination);
        }
        std::sort(others.begin(), others.end(), [&](Destination* a, Destination* b) {
            int streamA = streamOf(a->pending.object), streamB = streamOf(b->pending.object);
            return streamA != streamB ? streamA < streamB : a->pending.object < b->pending.object;
        });
        WorkQueue othersQueue(others.size(), scan_.readers.size());
        onEveryReader(scan_.readers, [&](QPDF& reader, std::size_t index) {
            auto step = [&](Destination& destination) {
                PendingDestination pending = destination.pending;
                destination.pending = {};
                finish(destination, explicitDestination(reader, reader.getObject(pending.object), pending.hops));
            };
            try {
                for (Destination* destination : own[index])
                    step(*destination);
                for (std::size_t from, to; !failed && othersQueue.take(from, to);)
                    for (std::size_t i = from; i < to; ++i)
                        step(*others[i]);
            } catch (const std::exception&) {
                failed = true;
            }
        });
        if (failed)
            return false;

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
        QPDF& qpdf = *scan_.readers.front();
        QPDFObjectHandle info = qpdf.getTrailer().getKey("/Info");
        if (info.isDictionary())
            for (const std::string& key : info.getKeys())
                if (auto value = readInfoValue(qpdf, key.substr(1)))
                    scan_.info.emplace(key.substr(1), std::move(*value));
        return std::none_of(scan_.readers.begin(), scan_.readers.end(),
                            [](const std::unique_ptr<QPDF>& reader) { return reader->anyWarnings(); });
    }

  private:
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
    PdfDestination pageOf(QPDFObjectHandle target) const
    {
        if (target.isIndirect()) {
            auto found = pageIndex_.find(target.getObjGen());
            if (found != pageIndex_.end())
                return {PdfDestination::Kind::page, found->second};
        }
        if (!target.isDictionary())
            return {};
        return {PdfDestination::Kind::pageNotInDocument, -1};
    }

    void finish(Destination& destination, QPDFObjectHandle array) const
    {
        if (destination.pending.hops < 0 && array.isArray() && array.getArrayNItems() >= 1)
            destination.result = pageOf(array.getArrayItem(0));
    }

    int streamOf(const QPDFObjGen& object) const { return objectStreamOf(xref_, object); }

    PdfDocumentScan::Impl& scan_;
    PdfDocumentScan::Parts parts_;
    QPDFObjectHandle root_;
    long long declared_ = 0;
    std::vector<RunResult> results_;
    PageIndex pageIndex_;
    std::vector<Destination> destinations_;
    std::map<QPDFObjGen, QPDFXRefEntry> xref_; // qpdf hands out copies of it
};

} // namespace

PdfDocumentScan::PdfDocumentScan(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PdfDocumentScan::~PdfDocumentScan() = default;

std::unique_ptr<PdfDocumentScan> PdfDocumentScan::read(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                       Parts parts, int threads)
{
    if (!bytes)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    try {
        const long long cores = threads > 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
        Scanner scanner(*impl, parts);
        if (!scanner.open() || !scanner.readPageTree(cores) || !scanner.readDestinations() ||
            !scanner.readInformation())
            return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    return std::unique_ptr<PdfDocumentScan>(new PdfDocumentScan(std::move(impl)));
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
