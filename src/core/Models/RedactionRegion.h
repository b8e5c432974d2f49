#pragma once

#include "platform/crypto/Uuid.h"
#include "platform/graphics/Geometry.h"
#include "platform/json/Json.h"

#include <cstdint>

namespace tanu::core {

// A rectangle of one page to be blacked out, in normalized page coordinates
// (each axis 0…1, origin bottom left).
struct RedactionRegion {
    platform::Uuid id;
    std::int64_t pageIndex = 0;
    platform::Rect normalizedRect;

    // Clamps the rectangle into the page: the origin into 0…1 and the size so
    // that it neither reaches past 1 nor is negative (not-a-number origins
    // become 1, not-a-number sizes the room left).
    RedactionRegion(platform::Uuid id, std::int64_t pageIndex, platform::Rect normalizedRect);

    // Width or height of 0.001 or less.
    bool isEmpty() const;

    // {"id": UUID text, "pageIndex": n, "normalizedRect": [[x, y], [w, h]]};
    // decoding stores the rectangle as given. Throws JsonError.
    platform::Json toJson() const;
    static RedactionRegion fromJson(const platform::Json& json);

    friend bool operator==(const RedactionRegion&, const RedactionRegion&) = default;

  private:
    RedactionRegion() = default;
};

} // namespace tanu::core

template <> struct std::hash<tanu::core::RedactionRegion> {
    std::size_t operator()(const tanu::core::RedactionRegion& r) const noexcept
    {
        std::size_t h = std::hash<tanu::platform::Uuid>()(r.id);
        auto mix = [&h](double v) { h = h * 31 + std::hash<double>()(v); };
        h = h * 31 + std::hash<std::int64_t>()(r.pageIndex);
        mix(r.normalizedRect.x);
        mix(r.normalizedRect.y);
        mix(r.normalizedRect.width);
        mix(r.normalizedRect.height);
        return h;
    }
};
