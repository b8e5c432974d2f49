#include "core/Models/PDFOutlineItem.h"

namespace tanu::core {

platform::Json PDFOutlineItem::toJson() const
{
    platform::Json json = platform::Json::object();
    json.set("id", id);
    json.set("title", title);
    if (pageNumber) json.set("pageNumber", static_cast<long long>(*pageNumber));
    json.set("depth", static_cast<long long>(depth));
    return json;
}

PDFOutlineItem PDFOutlineItem::fromJson(const platform::Json& json)
{
    auto required = [&](const char* key) -> const platform::Json& {
        const platform::Json* value = json.find(key);
        if (!value) throw platform::JsonError(std::string("missing key ") + key);
        return *value;
    };
    std::optional<std::int64_t> page;
    if (const platform::Json* value = json.find("pageNumber"); value && !value->isNull()) page = value->asInt();
    return PDFOutlineItem(required("id").asString(), required("title").asString(), page, required("depth").asInt());
}

} // namespace tanu::core
