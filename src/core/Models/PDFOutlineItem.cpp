/*
 * Converts one outline entry to and from JSON; the tree shape survives only through id and depth.
 */
#include "core/Models/PDFOutlineItem.h"

#include "platform/json/JsonDecoder.h"

namespace tanu::core {

platform::Json PDFOutlineItem::toJson() const
{
    platform::Json json = platform::Json::object();
    json.set("id", id);
    json.set("title", title);
    if (pageNumber)
        json.set("pageNumber", static_cast<long long>(*pageNumber));
    json.set("depth", static_cast<long long>(depth));
    return json;
}

PDFOutlineItem PDFOutlineItem::fromJson(const platform::Json& json)
{
    const platform::JsonObjectDecoder o(json);
    return PDFOutlineItem(o.string("id"), o.string("title"), o.optionalInteger("pageNumber"), o.integer("depth"));
}

} // namespace tanu::core
