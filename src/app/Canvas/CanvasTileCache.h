#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <tuple>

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

// Rendered pages, least recently used dropped first once the images exceed
// the byte budget. Main thread only.
class CanvasTileCache {
  public:
    // 256 MB holds about sixty letter pages at 150 % on a 1× screen.
    static constexpr std::size_t defaultBudget = 256u << 20;

    explicit CanvasTileCache(std::size_t budgetBytes = defaultBudget) : budget_(budgetBytes) {}

    void insert(const CanvasTileKey& key, QImage image);
    // The exact tile; marks it as used.
    const QImage* find(const CanvasTileKey& key);
    // The same page of the same document and revision at the scale closest
    // to the key's, to show scaled until the sharp one arrives.
    const QImage* findStale(const CanvasTileKey& key);
    bool contains(const CanvasTileKey& key) const { return entries_.count(key) != 0; }
    void clear();

    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }
    std::size_t count() const { return entries_.size(); }

  private:
    struct Entry {
        QImage image;
        std::list<CanvasTileKey>::iterator use;
    };
    void touch(Entry& entry);

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::map<CanvasTileKey, Entry> entries_;
    std::list<CanvasTileKey> uses_; // most recent first
};

} // namespace tanu::app
