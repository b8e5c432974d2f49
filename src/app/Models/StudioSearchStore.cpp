#include "app/Models/StudioSearchStore.h"

#include "app/Models/VORUdovarViewModel.h"
#include "core/Engine/PDFPageWorkers.h"
#include "platform/pdf/PdfPageReader.h"
#include "platform/unicode/Unicode.h"

#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <functional>
#include <numeric>
#include <utility>

namespace tanu::studio {

StudioSearchStore::StudioSearchStore(VORUdovarViewModel& model) : QObject(&model), model_(model) {}

StudioSearchStore::~StudioSearchStore()
{
    stopSearch();
}

void StudioSearchStore::setSearchQuery(std::string value)
{
    searchQuery_ = std::move(value);
    emit changed();
}

void StudioSearchStore::setSearchFocusToken(int value)
{
    searchFocusToken_ = value;
    emit changed();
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
    searchedQuery_.reset();
    searchMatches_.clear();
    activeMatchIndex_ = 0;
    emit changed();
}

namespace {

using Found = std::optional<std::vector<platform::Rect>>;

// Thrown into the page workers once their search went stale.
struct Stale {};

// Searches the pages of `bytes` for `query` on every core, each worker with
// its own reader, and hands `land` what it found in page order: the first
// page with matches at once, later ones gathered for a tenth of a second at
// a time, the last with `done`. A page the readers do not read as the document does (see
// PdfPageReader::readsAsIs) comes as no value, for the document to search;
// so does every page when there are no bytes or they cannot be read.
// Returns early, handing nothing more, once `stop` is set.
void findInPageOrder(std::shared_ptr<const platform::Bytes> bytes, int pageCount, const std::string& query,
                     const std::atomic_bool& stop,
                     const std::function<void(StudioSearchStore::FoundPages, bool done)>& land)
{
    // Every page, in order: the position of a page's result is its index.
    std::vector<int> pages(static_cast<std::size_t>(std::max(pageCount, 0)));
    std::iota(pages.begin(), pages.end(), 0);
    StudioSearchStore::FoundPages pending;
    std::size_t delivered = 0;
    bool landedMatches = false;
    auto lastLanding = std::chrono::steady_clock::now();
    if (bytes && pageCount > 0) {
        auto options = core::PDFPageWorkers::fromEnvironment();
        // Room for runs of consecutive pages (see PDFPageWorkers).
        options.maxInFlight = 32 * core::PDFPageWorkers::workerCount(options, pages.size());
        try {
            core::PDFPageWorkers::run<Found>(
                std::move(bytes), pages,
                [&](const core::PDFPageRenderer& renderer, int index) -> Found {
                    if (stop)
                        throw Stale{};
                    const auto& reader = renderer.reader();
                    if (reader.pageCount() != pageCount || !reader.readsAsIs(index))
                        return std::nullopt;
                    return reader.find(index, query);
                },
                [&](std::size_t position, Found&& rects) {
                    delivered = position + 1;
                    if (rects && rects->empty())
                        return;
                    pending.emplace_back(static_cast<int>(position), std::move(rects));
                    auto now = std::chrono::steady_clock::now();
                    if (!landedMatches || now - lastLanding >= std::chrono::milliseconds(100)) {
                        landedMatches = true;
                        lastLanding = now;
                        land(std::exchange(pending, {}), false);
                    }
                },
                options);
        } catch (const Stale&) {
            return;
        } catch (const std::exception&) {
            // Bytes a worker could not open: the pages not delivered are left
            // to the document.
        }
    }
    if (stop)
        return;
    for (int index = static_cast<int>(delivered); index < pageCount; ++index)
        pending.emplace_back(index, std::nullopt);
    land(std::move(pending), true);
}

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
    const int generation = ++generation_;
    // The pages are read on a worker; the matches land here as values, for
    // the tab as it was when the search started.
    isSearching_ = true;
    searchedQuery_ = query;
    searchMatches_.clear();
    activeMatchIndex_ = 0;
    emit changed();
    const int pageCount = tab->document()->pageCount();
    const int revision = tab->revision();
    const platform::Uuid tabID = tab->id();
    stop_ = std::make_shared<std::atomic_bool>(false);
    QPointer<StudioSearchStore> self(this);
    QThreadPool::globalInstance()->start(
        [self, bytes = tab->shownBytes(), pageCount, query, generation, revision, tabID, stop = stop_]() mutable {
            findInPageOrder(std::move(bytes), pageCount, query, *stop, [&](FoundPages found, bool done) {
                QMetaObject::invokeMethod(
                    self.data(),
                    [self, found = std::move(found), done, query, generation, revision, tabID]() mutable {
                        if (self && self->generation_ == generation)
                            self->land(tabID, revision, query, std::move(found), done);
                    },
                    Qt::QueuedConnection);
            });
        });
}

void StudioSearchStore::land(const platform::Uuid& tabID, int revision, const std::string& query, FoundPages found,
                             bool done)
{
    PDFTabDocument* tab = model_.activeTab();
    if (!tab || tab->id() != tabID || tab->revision() != revision || tab->isLocked()) {
        dropSearchMatches();
        return;
    }
    const auto& document = *tab->document();
    const bool first = searchMatches_.empty();
    for (auto& [index, rects] : found) {
        if (index >= document.pageCount())
            continue;
        if (!rects) {
            auto page = document.page(index);
            if (!page)
                continue;
            rects = page->find(query);
        }
        // The layer's rectangles are already upright page space (origin at
        // the bottom left of the upright crop box), which the tests pin.
        for (const auto& rect : *rects)
            searchMatches_.push_back({index, {rect}});
    }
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
