#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <tuple>
#include <vector>

namespace tanu::app {

// One rendered page: a document (its identity and revision), a page, and the
// device pixels per page point it was drawn at (thousandths, so equal scales
// compare equal).
struct CanvasTileKey {
    std::uint64_t document = 0;
    int revision = 0;
    int page = 0;
    int pixelScale = 0;

    static int quantize(double pixelsPerPoint);
    friend bool operator<(const CanvasTileKey& a, const CanvasTileKey& b)
    {
        return std::tie(a.document, a.revision, a.page, a.pixelScale) <
               std::tie(b.document, b.revision, b.page, b.pixelScale);
    }
    friend bool operator==(const CanvasTileKey&, const CanvasTileKey&) = default;
};

// Where a page of a new revision comes from: the page of the revision
// before it that stood there (-1: none, a new page) and whether its picture
// is still exact (the page was only moved) or only a stand-in until it is
// drawn again (the page was turned or its content changed).
struct CanvasPageOrigin {
    int page = -1;
    bool same = false;
    friend bool operator==(const CanvasPageOrigin&, const CanvasPageOrigin&) = default;
};

// Rendered pages, least recently used dropped first once the images exceed
// the byte budget. A new revision takes over the pictures of the one before
// it (carry): exact ones stay exact under their new page number, the others
// stay as stand-ins shown until the page is drawn again. Main thread only.
class CanvasTileCache {
  public:
    // 256 MB holds about sixty letter pages at 150 % on a 1× screen.
    static constexpr std::size_t defaultBudget = 256u << 20;

    explicit CanvasTileCache(std::size_t budgetBytes = defaultBudget) : budget_(budgetBytes) {}

    void insert(const CanvasTileKey& key, QImage image);
    // The exact tile; marks it as used.
    const QImage* find(const CanvasTileKey& key);
    // The same page of the same document and revision at the scale closest
    // to the key's, or else its stand-in, to show scaled until the sharp one
    // arrives.
    const QImage* findStale(const CanvasTileKey& key);
    // Whether the exact tile is there (a stand-in is not).
    bool contains(const CanvasTileKey& key) const;
    // Whether an exact picture of the key's page is there at its scale or a
    // sharper one.
    bool hasSharp(const CanvasTileKey& key) const;
    // Whether the key's page has any picture to show, at any scale.
    bool hasAnyPicture(const CanvasTileKey& key) const;
    // The pictures of `fromRevision` of `document` become those of
    // `toRevision`, page p of it taking over page `origins[p].page`; pictures
    // of pages no new page takes over are dropped.
    void carry(std::uint64_t document, int fromRevision, int toRevision, const std::vector<CanvasPageOrigin>& origins);
    void clear();

    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }
    std::size_t count() const { return entries_.size(); }

  private:
    struct Entry {
        QImage image;
        std::list<CanvasTileKey>::iterator use;
        bool standIn = false;
    };
    void touch(Entry& entry);

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::map<CanvasTileKey, Entry> entries_;
    std::list<CanvasTileKey> uses_; // most recent first
};

} // namespace tanu::app
