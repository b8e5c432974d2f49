#pragma once

#include "platform/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tanu::core {

// One annotation that carries text (not a link or pop-up, contents not blank).
struct PDFExtractedAnnotationNote {
    // "p" + page number + "-a" + the annotation's 0-based index on that page.
    std::string id;
    std::int64_t pageNumber = 0; // 1-based
    // The subtype name without "/", "Note" when the annotation has none.
    std::string type;
    // Trimmed of white space and line breaks; never empty.
    std::string contents;
    // The annotation's author as stored, untrimmed; may be empty.
    std::optional<std::string> author;

    PDFExtractedAnnotationNote(std::string id, std::int64_t pageNumber, std::string type, std::string contents,
                               std::optional<std::string> author)
        : id(std::move(id)), pageNumber(pageNumber), type(std::move(type)), contents(std::move(contents)),
          author(std::move(author))
    {
    }

    // Coded form: {"id", "pageNumber", "type", "contents", "author" (left out when absent)}.
    platform::Json toJson() const;
    // Throws platform::JsonError when a required key is missing or has the wrong type.
    static PDFExtractedAnnotationNote fromJson(const platform::Json& json);

    friend bool operator==(const PDFExtractedAnnotationNote&, const PDFExtractedAnnotationNote&) = default;
};

} // namespace tanu::core
