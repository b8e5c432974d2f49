/*
 * Writes and reads the four document-information texts as one JSON object.
 */
#include "core/Models/PDFDocumentMetadata.h"

#include "platform/json/JsonDecoder.h"

namespace tanu::core {

platform::Json PDFDocumentMetadata::toJson() const
{
    return platform::Json::Object{{"title", title}, {"author", author}, {"subject", subject}, {"keywords", keywords}};
}

PDFDocumentMetadata PDFDocumentMetadata::fromJson(const platform::Json& json)
{
    const platform::JsonObjectDecoder o(json);
    // Filled by position in declaration order; all four are strings, so a swap would still
    // compile.
    return {o.string("title"), o.string("author"), o.string("subject"), o.string("keywords")};
}

} // namespace tanu::core
