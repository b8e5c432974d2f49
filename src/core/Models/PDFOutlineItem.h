#pragma once

#include "platform/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tanu::core {

// One bookmark of a document outline, listed flat in pre-order.
struct PDFOutlineItem {
    // Path in the outline: "toc", then "." and the 0-based child index per level.
    std::string id;
    // The label trimmed of white space and line breaks; never empty.
    std::string title;
    // 1-based page the item points to; none when no page of the document resolves.
    std::optional<std::int64_t> pageNumber;
    // 0 for the children of the outline root.
    std::int64_t depth = 0;

    PDFOutlineItem(std::string id, std::string title, std::optional<std::int64_t> pageNumber, std::int64_t depth)
        : id(std::move(id)), title(std::move(title)), pageNumber(pageNumber), depth(depth)
    {
    }

    // Coded form: {"id", "title", "pageNumber" (left out when absent), "depth"} in that order.
    platform::Json toJson() const;
    // Throws platform::JsonError when a required key is missing or has the wrong type.
    static PDFOutlineItem fromJson(const platform::Json& json);

    friend bool operator==(const PDFOutlineItem&, const PDFOutlineItem&) = default;
};

} // namespace tanu::core
