#include "app/Models/StudioSearchStore.h"

#include "app/Models/StudioQtValues.h"
#include "app/Models/StudioWorkerPool.h"
#include "app/Models/VORUdovarViewModel.h"
#include "core/Engine/PDFPageWorkers.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfPageReader.h"
#include "platform/unicode/Unicode.h"

#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace tanu::studio {

StudioSearchStore::StudioSearchStore(VORUdovarViewModel& model) : QObject(&model), model_(model) {}

StudioSearchStore::~StudioSearchStore()
{
    stopSearch();
}

void StudioSearchStore::setSearchQuery(std::string value)
{
    assignAndAnnounce(*this, searchQuery_, std::move(value));
}

void StudioSearchStore::setSearchFocusToken(int value)
{
    assignAndAnnounce(*this, searchFocusToken_, value);
}

void StudioSearchStore::setActiveMatchIndex(int value)
{
    activeMatchIndex_ = value;
    if (value >= 0 && value < searchMatchCount())
        if (PDFTabDocument* tab = model_.activeTab())
            tab->setActivePageIndex(searchMatches_[static_cast<std::size_t>(value)].pageIndex);
    emit changed();
}

void StudioSearchStore::clearSearch()
{
    searchQuery_.clear();
    emit changed();
    dropSearchMatches();
}

void StudioSearchStore::dropSearchMatches()
{
    // Nothing to drop: no announcement either (a document change of a tab
    // without a search re-evaluates nothing here).
    if (searchMatches_.empty() && activeMatchIndex_ == 0 && !searchedQuery_ && !isSearching_)
        return;
    stopSearch();
    ++generation_;
    isSearching_ = false;
    waitsForPages_ = false;
    searchedQuery_.reset();
    searchMatches_.clear();
    activeMatchIndex_ = 0;
    emit changed();
}

namespace {

using Found = std::optional<std::vector<platform::Rect>>;

// Readers that search at once, lent and own: the pages' text is read under
// locks that the threads of a process share, so past eight more readers
// found the first match on the reference manual later, not sooner.
constexpr int searchReaders = 8;

// One search of the pages for `query`, shared by the readers that take part
// in it: each takes the next few pages in turn (step), and what they found
// goes to `land` in page order: the first page with matches at once, later
// ones gathered for a tenth of a second at a time, the last with `done`. A
// page the readers do not read as the document does (see
// PdfPageReader::readsAsIs), or that a reader fails on, is searched through
// a document of the search's own, opened from the same bytes on a worker of
// its own; so is every page taken without a reader. Once `stop` is set,
// nothing more is read or handed on.
class PageSearch : public std::enable_shared_from_this<PageSearch> {
  public:
    using Land = std::function<void(StudioSearchStore::FoundPages, bool done)>;

    PageSearch(int pageCount, std::string query, std::shared_ptr<const platform::Bytes> bytes,
               std::shared_ptr<const std::atomic_bool> stop, Land land)
        : pages_(static_cast<std::size_t>(std::max(pageCount, 0))), query_(std::move(query)), bytes_(std::move(bytes)),
          stop_(std::move(stop)), land_(std::move(land))
    {
    }

    // Searches the next few pages with `renderer`; false once none is left.
    bool step(const core::PDFPageRenderer* renderer)
    {
        std::size_t first, last;
        {
            std::lock_guard lock(mutex_);
            if (*stop_ || next_ >= pages_.size())
                return false;
            first = next_;
            last = next_ = std::min(pages_.size(), next_ + run);
        }
        std::vector<Found> found;
        for (std::size_t index = first; index < last; ++index) {
            if (*stop_)
                return false;
            found.push_back(renderer ? read(*renderer, static_cast<int>(index)) : std::nullopt);
        }
        std::lock_guard lock(mutex_);
        for (std::size_t index = first; index < last; ++index) {
            if (Found& rects = found[index - first])
                pages_[index] = {true, std::move(*rects)};
            else
                forTheDocument_.push_back(index);
        }
        if (!forTheDocument_.empty() && !searchingDocument_) {
            searchingDocument_ = true;
            studioWorkerPool().start([search = shared_from_this()] { search->searchTheDocument(); });
        }
        landInOrder();
        return next_ < pages_.size();
    }

    // Every page taken, or stopped.
    bool taken()
    {
        std::lock_guard lock(mutex_);
        return *stop_ || next_ >= pages_.size();
    }

  private:
    // Pages taken at a time: few, so that a picture asked of a lent reader
    // meanwhile waits little.
    static constexpr std::size_t run = 4;

    struct Page {
        bool read = false;
        std::vector<platform::Rect> found;
    };

    Found read(const core::PDFPageRenderer& renderer, int index) const
    {
        // Each page is read once.
        renderer.startPageDoneOnce();
        try {
            const auto& reader = renderer.reader();
            if (reader.pageCount() != static_cast<int>(pages_.size()) || !reader.readsAsIs(index))
                return std::nullopt;
            return reader.find(index, query_);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // The pages left to the document, one at a time, for as long as there
    // are any (one such worker at a time: the document is used by one
    // thread at a time). Bytes that do not open find nothing on them.
    void searchTheDocument()
    {
        for (;;) {
            std::size_t index;
            {
                std::lock_guard lock(mutex_);
                if (*stop_ || forTheDocument_.empty()) {
                    searchingDocument_ = false;
                    return;
                }
                index = forTheDocument_.front();
                forTheDocument_.pop_front();
            }
            if (!documentOpened_) {
                documentOpened_ = true;
                if (bytes_)
                    document_ = platform::PdfDocument::open(*bytes_);
            }
            std::vector<platform::Rect> rects;
            try {
                if (auto page = document_ ? document_->page(static_cast<int>(index)) : std::nullopt)
                    rects = page->find(query_);
            } catch (const std::exception&) {
            }
            std::lock_guard lock(mutex_);
            pages_[index] = {true, std::move(rects)};
            landInOrder();
        }
    }

    // Hands on the pages read since the last one handed on (locked: the
    // landings leave in page order).
    void landInOrder()
    {
        const std::size_t before = delivered_;
        while (delivered_ < pages_.size() && pages_[delivered_].read) {
            std::vector<platform::Rect> rects = std::move(pages_[delivered_].found);
            const int index = static_cast<int>(delivered_++);
            if (rects.empty())
                continue;
            pending_.emplace_back(index, std::move(rects));
            auto now = std::chrono::steady_clock::now();
            if (!landedMatches_ || now - lastLanding_ >= std::chrono::milliseconds(100)) {
                landedMatches_ = true;
                lastLanding_ = now;
                land_(std::exchange(pending_, {}), false);
            }
        }
        if (delivered_ == pages_.size() && before < delivered_ && !*stop_)
            land_(std::exchange(pending_, {}), true);
    }

    std::vector<Page> pages_;
    const std::string query_;
    const std::shared_ptr<const platform::Bytes> bytes_;
    const std::shared_ptr<const std::atomic_bool> stop_;
    const Land land_;
    std::mutex mutex_;
    std::size_t next_ = 0;
    std::size_t delivered_ = 0;
    StudioSearchStore::FoundPages pending_;
    bool landedMatches_ = false;
    std::chrono::steady_clock::time_point lastLanding_;
    // The pages left to the document, and whether a worker searches them.
    std::deque<std::size_t> forTheDocument_;
    bool searchingDocument_ = false;
    // Opened by that worker when it first needs it.
    bool documentOpened_ = false;
    std::unique_ptr<platform::PdfDocument> document_;
};

} // namespace

void StudioSearchStore::stopSearch()
{
    if (stop_)
        *stop_ = true;
    stop_.reset();
}

void StudioSearchStore::performSearch()
{
    PDFTabDocument* tab = model_.activeTab();
    std::string query = platform::unicode::trimmed(searchQuery_);
    if (!tab || tab->isLocked() || query.empty()) {
        dropSearchMatches();
        // An empty search still sets the current match anew.
        emit changed();
        return;
    }
    stopSearch();
    ++generation_;
    // The pages are read on a worker; the matches land here as values, for
    // the tab as it was when the search started.
    isSearching_ = true;
    searchedQuery_ = query;
    searchMatches_.clear();
    activeMatchIndex_ = 0;
    emit changed();
    // The pages are searched once the tab knows them (see notePagesRead).
    waitsForPages_ = !tab->hasNotedStructure();
    if (!waitsForPages_)
        searchPages(*tab);
}

void StudioSearchStore::notePagesRead()
{
    PDFTabDocument* tab = model_.activeTab();
    if (!waitsForPages_ || !tab || !tab->hasNotedStructure())
        return;
    waitsForPages_ = false;
    searchPages(*tab);
}

void StudioSearchStore::searchPages(const PDFTabDocument& tab)
{
    const std::string query = *searchedQuery_;
    const int generation = generation_;
    const int pageCount = tab.pageCount();
    const int revision = tab.revision();
    const platform::Uuid tabID = tab.id();
    stop_ = std::make_shared<std::atomic_bool>(false);
    QPointer<StudioSearchStore> self(this);
    auto land = [self, generation, revision, tabID](FoundPages found, bool done) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, found = std::move(found), done, generation, revision, tabID]() mutable {
                if (self && self->generation_ == generation)
                    self->land(tabID, revision, std::move(found), done);
            },
            Qt::QueuedConnection);
    };
    std::shared_ptr<const platform::Bytes> bytes = tab.shownBytes();
    if (pageCount <= 0) {
        land({}, true);
        return;
    }
    auto search = std::make_shared<PageSearch>(pageCount, query, bytes, stop_, land);
    // The lent readers start at once; the search's own ones read the file
    // first, then take the pages not yet taken.
    const int lent = bytes && lend_ ? lentReaders_ : 0;
    for (int i = 0; i < lent; ++i)
        lend_(bytes, [search](const core::PDFPageRenderer* renderer) { return search->step(renderer); });
    const int readers = std::min(
        core::PDFPageWorkers::workerCount(core::PDFPageWorkers::fromEnvironment(), static_cast<std::size_t>(pageCount)),
        searchReaders);
    const int own = std::max(readers - lent, 0);
    for (int i = 0; i < own; ++i)
        studioWorkerPool().start([search, bytes] {
            if (search->taken())
                return;
            std::unique_ptr<core::PDFPageRenderer> renderer;
            if (bytes) {
                try {
                    renderer = std::make_unique<core::PDFPageRenderer>(bytes);
                } catch (const std::exception&) {
                    // Bytes that cannot be read: the pages it takes are left
                    // to the document.
                }
            }
            while (search->step(renderer.get()))
                ;
        });
}

void StudioSearchStore::lendReaders(int count, ReaderLender lend)
{
    lentReaders_ = lend ? std::max(count, 0) : 0;
    lend_ = std::move(lend);
}

void StudioSearchStore::land(const platform::Uuid& tabID, int revision, FoundPages found, bool done)
{
    PDFTabDocument* tab = model_.activeTab();
    if (!tab || tab->id() != tabID || tab->revision() != revision || tab->isLocked()) {
        dropSearchMatches();
        return;
    }
    const bool first = searchMatches_.empty();
    // The layer's rectangles are already upright page space (origin at the
    // bottom left of the upright crop box), which the tests pin.
    for (auto& [index, rects] : found)
        for (const auto& rect : rects)
            searchMatches_.push_back({index, {rect}});
    if (done) {
        isSearching_ = false;
        stop_.reset();
    }
    // The first matches are shown at once; later ones only add to the count.
    if (first)
        setActiveMatchIndex(0);
    else
        emit changed();
}

void StudioSearchStore::submitSearch()
{
    std::string query = platform::unicode::trimmed(searchQuery_);
    // Return again with the same text goes on to the next match (the
    // document has not changed since: a change drops the searched query).
    if (searchedQuery_ != query)
        performSearch();
    else if (!isSearching_)
        nextSearchMatch();
}

void StudioSearchStore::nextSearchMatch()
{
    if (searchMatches_.empty())
        return;
    const int count = searchMatchCount();
    setActiveMatchIndex((activeMatchIndex_ + 1) % count);
}

void StudioSearchStore::previousSearchMatch()
{
    if (searchMatches_.empty())
        return;
    const int count = searchMatchCount();
    setActiveMatchIndex((activeMatchIndex_ - 1 + count) % count);
}

void StudioSearchStore::focusSearchBar()
{
    setSearchFocusToken(searchFocusToken_ + 1);
}

} // namespace tanu::studio
