/*
 * Translates item kinds to and from their coded names.
 */
#include "core/Models/PDFEditItemKind.h"

#include "kit/Utilities/TanuRawValue.h"

#include <array>

namespace tanu::core {

namespace {
// The order must match the enum, since rawValue uses the enum value as index: ink is 3 and gives
// "ink".
constexpr std::array<std::string_view, 11> kindNames{
    "text", "whiteout", "highlight", "ink", "rectangle", "ellipse", "arrow", "note", "stamp", "signature", "image"};
}

std::string_view rawValue(PDFEditItemKind kind)
{
    return kindNames[static_cast<size_t>(kind)];
}

std::optional<PDFEditItemKind> pdfEditItemKindFromRawValue(std::string_view raw)
{
    return kit::caseWithRawValueIn<PDFEditItemKind>(kindNames, raw);
}

} // namespace tanu::core
