#include "app/Canvas/CanvasTileCache.h"

#include <cmath>
#include <cstdlib>

namespace tanu::app {

int CanvasTileKey::quantize(double pixelsPerPoint)
{
    return static_cast<int>(std::lround(std::isfinite(pixelsPerPoint) ? pixelsPerPoint * 1000 : 0));
}

void CanvasTileCache::touch(Entry& entry)
{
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

const QImage* CanvasTileCache::find(const CanvasTileKey& key)
{
    auto found = entries_.find(key);
    if (found == entries_.end())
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
        int distance = std::abs(it->first.pixelScale - key.pixelScale);
        if (!best || distance < bestDistance) {
            best = &it->second;
            bestDistance = distance;
        }
    }
    if (!best)
        return nullptr;
    touch(*best);
    return &best->image;
}

void CanvasTileCache::clear()
{
    entries_.clear();
    uses_.clear();
    bytes_ = 0;
}

} // namespace tanu::app
