/*
 * Converts an annotation note to and from JSON.
 */
#include "core/Models/PDFExtractedAnnotationNote.h"

#include "platform/json/JsonDecoder.h"

namespace tanu::core {

platform::Json PDFExtractedAnnotationNote::toJson() const
{
    platform::Json json = platform::Json::object();
    json.set("id", id);
    json.set("pageNumber", static_cast<long long>(pageNumber));
    json.set("type", type);
    json.set("contents", contents);
    // An empty author is still written as an empty string, so it stays distinct from an absent
    // one.
    if (author)
        json.set("author", *author);
    return json;
}

PDFExtractedAnnotationNote PDFExtractedAnnotationNote::fromJson(const platform::Json& json)
{
    const platform::JsonObjectDecoder o(json);
    // The argument order matters, as id, type and contents are all strings.
    return PDFExtractedAnnotationNote(o.string("id"), o.integer("pageNumber"), o.string("type"), o.string("contents"),
                                      o.optionalString("author"));
}

} // namespace tanu::core
