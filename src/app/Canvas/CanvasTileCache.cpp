#include "app/Canvas/CanvasTileCache.h"

#include <cmath>
#include <cstdlib>

namespace tanu::app {

int CanvasTileKey::quantize(double pixelsPerPoint)
{
    // 1.5 becomes 1500; NaN and infinity become 0 instead of reaching lround.
    return static_cast<int>(std::lround(std::isfinite(pixelsPerPoint) ? pixelsPerPoint * 1000 : 0));
}

void CanvasTileCache::touch(Entry& entry)
{
    // Splicing moves the node without freeing it, so the iterator in the entry stays valid.
    uses_.splice(uses_.begin(), uses_, entry.use);
}

void CanvasTileCache::insert(const CanvasTileKey& key, QImage image)
{
    auto found = entries_.find(key);
    if (found != entries_.end()) {
        bytes_ -= static_cast<std::size_t>(found->second.image.sizeInBytes());
        uses_.erase(found->second.use);
        entries_.erase(found);
    }
    bytes_ += static_cast<std::size_t>(image.sizeInBytes());
    uses_.push_front(key);
    entries_.emplace(key, Entry{std::move(image), uses_.begin()});
    // The newest tile always stays, even when it alone is over the budget.
    while (bytes_ > budget_ && uses_.size() > 1) {
        auto oldest = entries_.find(uses_.back());
        bytes_ -= static_cast<std::size_t>(oldest->second.image.sizeInBytes());
        entries_.erase(oldest);
        uses_.pop_back();
    }
}

bool CanvasTileCache::contains(const CanvasTileKey& key) const
{
    auto found = entries_.find(key);
    return found != entries_.end() && !found->second.standIn;
}

bool CanvasTileCache::hasSharp(const CanvasTileKey& key) const
{
    // Starts at the key's own scale and goes up: for 1500 it passes over 1000 and accepts 2000.
    for (auto it = entries_.lower_bound(key); it != entries_.end() && it->first.document == key.document &&
                                              it->first.revision == key.revision && it->first.page == key.page;
         ++it)
        if (!it->second.standIn)
            return true;
    return false;
}

bool CanvasTileCache::hasAnyPicture(const CanvasTileKey& key) const
{
    auto it = entries_.lower_bound({key.document, key.revision, key.page, 0});
    return it != entries_.end() && it->first.document == key.document && it->first.revision == key.revision &&
           it->first.page == key.page;
}

const QImage* CanvasTileCache::find(const CanvasTileKey& key)
{
    auto found = entries_.find(key);
    if (found == entries_.end() || found->second.standIn)
        return nullptr;
    touch(found->second);
    return &found->second.image;
}

const QImage* CanvasTileCache::findStale(const CanvasTileKey& key)
{
    CanvasTileKey low{key.document, key.revision, key.page, 0};
    Entry* best = nullptr;
    int bestDistance = 0;
    for (auto it = entries_.lower_bound(low); it != entries_.end() && it->first.document == key.document &&
                                              it->first.revision == key.revision && it->first.page == key.page;
         ++it) {
        // A picture of the page as it is now before a stand-in, then the closest scale.
        int distance = std::abs(it->first.pixelScale - key.pixelScale);
        if (!best || std::pair(it->second.standIn, distance) < std::pair(best->standIn, bestDistance)) {
            best = &it->second;
            bestDistance = distance;
        }
    }
    if (!best)
        return nullptr;
    touch(*best);
    return &best->image;
}

void CanvasTileCache::carry(std::uint64_t document, int fromRevision, int toRevision,
                            const std::vector<CanvasPageOrigin>& origins)
{
    if (fromRevision == toRevision)
        return;
    // The new page numbers of each old page.
    std::map<int, std::vector<std::pair<int, bool>>> takers;
    for (size_t p = 0; p < origins.size(); ++p)
        if (origins[p].page >= 0)
            takers[origins[p].page].push_back({int(p), origins[p].same});
    // Least recently used first, so the order of use survives.
    std::vector<CanvasTileKey> old;
    // The keys are copied first because the loop below changes uses_.
    for (auto it = uses_.rbegin(); it != uses_.rend(); ++it)
        if (it->document == document && it->revision == fromRevision)
            old.push_back(*it);
    for (const CanvasTileKey& key : old) {
        auto found = entries_.find(key);
        Entry entry = std::move(found->second);
        bytes_ -= static_cast<std::size_t>(entry.image.sizeInBytes());
        uses_.erase(entry.use);
        entries_.erase(found);
        auto taker = takers.find(key.page);
        if (taker == takers.end())
            continue;
        for (auto [page, same] : taker->second) {
            CanvasTileKey moved{document, toRevision, page, key.pixelScale};
            if (entries_.count(moved))
                continue;
            // Each taker counts in full, though the QImages share their pixels, to match what
            // erasing it later subtracts.
            bytes_ += static_cast<std::size_t>(entry.image.sizeInBytes());
            uses_.push_front(moved);
            entries_.emplace(moved, Entry{entry.image, uses_.begin(), entry.standIn || !same});
        }
    }
}

void CanvasTileCache::clear()
{
    entries_.clear();
    uses_.clear();
    bytes_ = 0;
}

} // namespace tanu::app
