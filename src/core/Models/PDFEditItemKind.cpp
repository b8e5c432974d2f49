#include "core/Models/PDFEditItemKind.h"

#include <array>

namespace tanu::core {

namespace {
constexpr std::array<std::string_view, 11> kindNames{"text",    "whiteout", "highlight", "ink",
                                                     "rectangle", "ellipse", "arrow",     "note",
                                                     "stamp",   "signature", "image"};
}

std::string_view rawValue(PDFEditItemKind kind) { return kindNames[static_cast<size_t>(kind)]; }

std::optional<PDFEditItemKind> pdfEditItemKindFromRawValue(std::string_view raw)
{
    for (size_t i = 0; i < kindNames.size(); ++i)
        if (kindNames[i] == raw) return static_cast<PDFEditItemKind>(i);
    return std::nullopt;
}

} // namespace tanu::core
