#pragma once

#include "platform/json/Json.h"

#include <string>

namespace tanu::core {

// The four editable document-information fields; keywords are one text with
// the items separated by commas.
struct PDFDocumentMetadata {
    std::string title;
    std::string author;
    std::string subject;
    std::string keywords;

    // {"title", "author", "subject", "keywords"}, all four required strings.
    platform::Json toJson() const;
    static PDFDocumentMetadata fromJson(const platform::Json& json);

    friend bool operator==(const PDFDocumentMetadata&, const PDFDocumentMetadata&) = default;
};

} // namespace tanu::core
