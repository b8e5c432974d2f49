/*
 * Holds the clamping, emptiness test and JSON form of a redaction rectangle. The public
 * constructor fits each axis into the page on its own, while fromJson starts from the private
 * default constructor and fills the fields directly, so it bypasses the clamping.
 */
#include "core/Models/RedactionRegion.h"

#include "core/Models/JsonCoding.h"
#include "platform/json/JsonDecoder.h"

namespace tanu::core {

namespace {

// One axis: origin into 0…1, then the size into 0…(room left).
void clampAxis(double& origin, double& size)
{
    double o = origin < 1 ? origin : 1; // a not-a-number origin gives 1
    if (o < 0)
        o = 0;
    // The room depends on the origin already clamped, so the order matters: origin 0.7 with size
    // 0.5 gives 0.7 and 0.3, and origin -0.2 with size 1.5 gives 0 and 1.
    double room = 1 - o;
    double s = room > size ? size : room; // a not-a-number size gives the room
    if (s < 0)
        s = 0;
    origin = o;
    size = s;
}

} // namespace

RedactionRegion::RedactionRegion(platform::Uuid id_, std::int64_t pageIndex_, platform::Rect rect)
    : id(id_), pageIndex(pageIndex_), normalizedRect(rect)
{
    clampAxis(normalizedRect.x, normalizedRect.width);
    clampAxis(normalizedRect.y, normalizedRect.height);
}

bool RedactionRegion::isEmpty() const
{
    return normalizedRect.width <= 0.001 || normalizedRect.height <= 0.001;
}

platform::Json RedactionRegion::toJson() const
{
    platform::Json::Object o;
    o.emplace_back("id", id.uuidString());
    o.emplace_back("pageIndex", static_cast<long long>(pageIndex));
    o.emplace_back("normalizedRect", coding::rectToJson(normalizedRect));
    return platform::Json(std::move(o));
}

RedactionRegion RedactionRegion::fromJson(const platform::Json& json)
{
    const platform::JsonObjectDecoder o(json);
    RedactionRegion r;
    auto id = platform::Uuid::fromString(o.string("id"));
    if (!id)
        throw platform::JsonError("\"id\" is not a UUID");
    r.id = *id;
    r.pageIndex = o.integer("pageIndex");
    r.normalizedRect = coding::rectFromJson(o.required("normalizedRect"));
    return r;
}

} // namespace tanu::core
