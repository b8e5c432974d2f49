#pragma once

#include "app/Models/PDFSearchMatch.h"
#include "platform/crypto/Uuid.h"
#include "platform/graphics/Geometry.h"
#include "platform/io/Bytes.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tanu::core {
class PDFPageRenderer;
}

namespace tanu::studio {

class PDFTabDocument;
class VORUdovarViewModel;

// The text search in the active tab of the studio's model: the query and
// the search field's focus requests, the matches of the last search and the
// current one. A search reads the pages on workers; its matches land in page
// order as values, for the tab as it was when it started, and as they are
// found: the first ones are shown at once, later ones add to the count until
// the last page is read. A new search or a change of the document makes one
// still running stale: it stops, and nothing more of it lands. A search
// asked for while the tab's page tree is read starts once it is.
//
// The pages are read by the readers lent to the search (the window's, open
// already: the first pages need no reading of the file first) and by a few
// of its own beside them, each taking the next few pages in turn; a page
// they do not read as the document does is searched through a document of
// the search's own, on a worker too.
//
// Main thread only. Every assignment emits this area's own changed(), not
// the model's: what shows the search re-evaluates, nothing else.
class StudioSearchStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString searchQuery READ searchQueryText WRITE setSearchQueryText NOTIFY changed)
    Q_PROPERTY(int searchFocusToken READ searchFocusToken WRITE setSearchFocusToken NOTIFY changed)
    Q_PROPERTY(int activeMatchIndex READ activeMatchIndex WRITE setActiveMatchIndex NOTIFY changed)
    Q_PROPERTY(int searchMatchCount READ searchMatchCount NOTIFY changed)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY changed)

  public:
    explicit StudioSearchStore(VORUdovarViewModel& model);
    ~StudioSearchStore() override;

    const std::string& searchQuery() const { return searchQuery_; }
    void setSearchQuery(std::string value);
    QString searchQueryText() const { return QString::fromStdString(searchQuery_); }
    void setSearchQueryText(const QString& value) { setSearchQuery(value.toStdString()); }
    int searchFocusToken() const { return searchFocusToken_; }
    void setSearchFocusToken(int value);
    const std::vector<PDFSearchMatch>& searchMatches() const { return searchMatches_; }
    int searchMatchCount() const { return static_cast<int>(searchMatches_.size()); }
    int activeMatchIndex() const { return activeMatchIndex_; }
    // Makes the match current and its page the active one.
    void setActiveMatchIndex(int value);
    // Until every page is searched (matches land meanwhile).
    bool isSearching() const { return isSearching_; }

    void clearSearch();
    void performSearch();
    // Return in the search field: the next match when the query is the one
    // the shown matches were found for, else a new search.
    void submitSearch();
    void nextSearchMatch();
    void previousSearchMatch();
    void focusSearchBar();
    // The active tab's document changed or another tab became active: the
    // matches pointed into the document as it was.
    void dropSearchMatches();
    // The page trees of opened files were read: a search asked for while
    // the active tab's was read (it waits meanwhile) starts now.
    void notePagesRead();

    // Runs `step` on a worker with an open reader of `bytes` (none when the
    // bytes cannot be read), again for as long as it returns true.
    using Step = std::function<bool(const core::PDFPageRenderer*)>;
    using ReaderLender = std::function<void(std::shared_ptr<const platform::Bytes> bytes, Step step)>;
    // `count` readers that each search takes pages with, beside its own.
    void lendReaders(int count, ReaderLender lend);

    // What a run of searched pages found: each page with matches, with them.
    using FoundPages = std::vector<std::pair<int, std::vector<platform::Rect>>>;

  signals:
    void changed();

  private:
    // Starts the search of the tab's pages for the searched query.
    void searchPages(const PDFTabDocument& tab);
    void land(const platform::Uuid& tabID, int revision, FoundPages found, bool done);
    // Tells the running search's workers to stop.
    void stopSearch();

    VORUdovarViewModel& model_;
    std::string searchQuery_;
    int searchFocusToken_ = 0;
    std::vector<PDFSearchMatch> searchMatches_;
    int activeMatchIndex_ = 0;
    bool isSearching_ = false;
    // The query of the running or shown search; a new search or a changed
    // document makes the results of searches still running stale.
    std::optional<std::string> searchedQuery_;
    int generation_ = 0;
    // A search asked for before the active tab knew its pages.
    bool waitsForPages_ = false;
    std::shared_ptr<std::atomic_bool> stop_;
    int lentReaders_ = 0;
    ReaderLender lend_;
};

} // namespace tanu::studio
