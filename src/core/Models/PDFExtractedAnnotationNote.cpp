#include "core/Models/PDFExtractedAnnotationNote.h"

namespace tanu::core {

platform::Json PDFExtractedAnnotationNote::toJson() const
{
    platform::Json json = platform::Json::object();
    json.set("id", id);
    json.set("pageNumber", static_cast<long long>(pageNumber));
    json.set("type", type);
    json.set("contents", contents);
    if (author) json.set("author", *author);
    return json;
}

PDFExtractedAnnotationNote PDFExtractedAnnotationNote::fromJson(const platform::Json& json)
{
    auto required = [&](const char* key) -> const platform::Json& {
        const platform::Json* value = json.find(key);
        if (!value) throw platform::JsonError(std::string("missing key ") + key);
        return *value;
    };
    std::optional<std::string> author;
    if (const platform::Json* value = json.find("author"); value && !value->isNull()) author = value->asString();
    return PDFExtractedAnnotationNote(required("id").asString(), required("pageNumber").asInt(),
                                      required("type").asString(), required("contents").asString(), author);
}

} // namespace tanu::core
