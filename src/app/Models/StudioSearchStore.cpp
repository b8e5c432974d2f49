#include "app/Models/StudioSearchStore.h"

#include "app/Models/VORUdovarViewModel.h"
#include "core/Engine/PDFPageWorkers.h"
#include "platform/pdf/PdfPageReader.h"
#include "platform/unicode/Unicode.h"

#include <QPointer>
#include <QThreadPool>

namespace tanu::studio {

StudioSearchStore::StudioSearchStore(VORUdovarViewModel& model) : QObject(&model), model_(model) {}

StudioSearchStore::~StudioSearchStore() = default;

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
    ++generation_;
    isSearching_ = false;
    searchedQuery_.reset();
    searchMatches_.clear();
    activeMatchIndex_ = 0;
    emit changed();
}

namespace {

using FoundOnPages = std::vector<std::optional<std::vector<platform::Rect>>>;

// Each page's matches of `query`, read on every core from `bytes`, each
// worker with its own reader, in page order. A page the readers do not read
// as the document does (see PdfPageReader::readsAsIs) is left empty, for the
// document to search; so is every page when there are no bytes or they
// cannot be read.
FoundOnPages findOnEveryCore(std::shared_ptr<const platform::Bytes> bytes, int pageCount, const std::string& query)
{
    using Found = std::optional<std::vector<platform::Rect>>;
    FoundOnPages found(static_cast<std::size_t>(std::max(pageCount, 0)));
    if (!bytes || pageCount < 1)
        return found;
    std::vector<int> pages(found.size());
    for (int i = 0; i < pageCount; ++i)
        pages[static_cast<std::size_t>(i)] = i;
    auto options = core::PDFPageWorkers::fromEnvironment();
    // Room for runs of consecutive pages (see PDFPageWorkers).
    options.maxInFlight = 32 * core::PDFPageWorkers::workerCount(options, pages.size());
    try {
        core::PDFPageWorkers::run<Found>(
            std::move(bytes), pages,
            [&](const core::PDFPageRenderer& renderer, int index) -> Found {
                const auto& reader = renderer.reader();
                if (reader.pageCount() != pageCount || !reader.readsAsIs(index))
                    return std::nullopt;
                return reader.find(index, query);
            },
            [&](std::size_t position, Found&& rects) { found[position] = std::move(rects); }, options);
    } catch (const std::exception&) {
        // Bytes a worker could not open: the pages not delivered are left to
        // the document.
    }
    return found;
}

} // namespace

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
    QPointer<StudioSearchStore> self(this);
    QThreadPool::globalInstance()->start([self, bytes = tab->shownBytes(), pageCount, query, generation, revision,
                                          tabID]() mutable {
        auto found = std::make_shared<FoundOnPages>(findOnEveryCore(std::move(bytes), pageCount, query));
        QMetaObject::invokeMethod(
            self.data(),
            [self, found, query, generation, revision, tabID] {
                if (self && self->generation_ == generation)
                    self->land(tabID, revision, query, std::move(*found));
            },
            Qt::QueuedConnection);
    });
}

void StudioSearchStore::land(const platform::Uuid& tabID, int revision, const std::string& query,
                             FoundOnPages found)
{
    PDFTabDocument* tab = model_.activeTab();
    if (!tab || tab->id() != tabID || tab->revision() != revision || tab->isLocked()) {
        dropSearchMatches();
        return;
    }
    const auto& document = *tab->document();
    std::vector<PDFSearchMatch> matches;
    for (int i = 0; i < static_cast<int>(found.size()) && i < document.pageCount(); ++i) {
        auto& rects = found[static_cast<std::size_t>(i)];
        if (!rects) {
            auto page = document.page(i);
            if (!page)
                continue;
            rects = page->find(query);
        }
        // The layer's rectangles are already upright page space (origin at
        // the bottom left of the upright crop box), which the tests pin.
        for (const auto& rect : *rects)
            matches.push_back({i, {rect}});
    }
    isSearching_ = false;
    searchMatches_ = std::move(matches);
    setActiveMatchIndex(0);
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
