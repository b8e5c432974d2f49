#include "core/Models/PDFDocumentMetadata.h"

#include "core/Models/JsonCoding.h"

namespace tanu::core {

platform::Json PDFDocumentMetadata::toJson() const
{
    return platform::Json::Object{{"title", title}, {"author", author}, {"subject", subject}, {"keywords", keywords}};
}

PDFDocumentMetadata PDFDocumentMetadata::fromJson(const platform::Json& json)
{
    return {coding::requiredString(json, "title"), coding::requiredString(json, "author"),
            coding::requiredString(json, "subject"), coding::requiredString(json, "keywords")};
}

} // namespace tanu::core
