#pragma once

#include <optional>
#include <string_view>

namespace tanu::core {

// What a pending edit item is.
enum class PDFEditItemKind { text, whiteout, highlight, ink, rectangle, ellipse, arrow, note, stamp, signature, image };

std::string_view rawValue(PDFEditItemKind kind);
// Exact case name; none for anything else.
std::optional<PDFEditItemKind> pdfEditItemKindFromRawValue(std::string_view raw);

} // namespace tanu::core
