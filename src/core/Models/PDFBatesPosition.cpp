/*
 * Gives each stamp corner its stored text and its English and Turkish names from one shared table.
 * The reverse lookup goes through the list of all positions instead.
 */
#include "core/Models/PDFBatesPosition.h"

#include "kit/Utilities/TanuRawValue.h"

namespace tanu::core {

namespace {

struct Names {
    const char* raw;
    const char* en;
    const char* tr;
};

const Names& names(PDFBatesPosition position)
{
    // Indexed by the enumerator's number, so the rows must follow the enum's order: topRight is 2
    // and takes the third row.
    static const Names table[] = {
        {"bottomRight", "Bottom Right", "Sağ Alt"},
        {"bottomLeft", "Bottom Left", "Sol Alt"},
        {"topRight", "Top Right", "Sağ Üst"},
        {"topLeft", "Top Left", "Sol Üst"},
    };
    return table[static_cast<int>(position)];
}

} // namespace

std::string rawValue(PDFBatesPosition position)
{
    return names(position).raw;
}
std::string displayNameEN(PDFBatesPosition position)
{
    return names(position).en;
}
std::string displayNameTR(PDFBatesPosition position)
{
    return names(position).tr;
}

std::optional<PDFBatesPosition> batesPositionFromRawValue(std::string_view raw)
{
    return kit::caseWithRawValue(allPDFBatesPositions, raw);
}

} // namespace tanu::core
