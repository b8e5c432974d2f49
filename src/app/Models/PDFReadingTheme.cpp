/*
 * Maps the reading themes to raw names, displayed names and icon names, and raw names back to
 * themes, with one name table serving both directions.
 */
#include "app/Models/PDFReadingTheme.h"

#include "kit/Localization/TanuText.h"
#include "kit/Utilities/TanuRawValue.h"

namespace tanu::studio::PDFReadingThemes {

namespace {
// Indexed by the enum's value, so the order must match the declaration: sepia is 1 and finds
// "sepia".
constexpr std::array<std::string_view, 3> themeNames{"standard", "sepia", "darkInvert"};
}

std::string_view rawValue(PDFReadingTheme theme)
{
    return themeNames[static_cast<std::size_t>(theme)];
}

std::optional<PDFReadingTheme> fromRawValue(std::string_view raw)
{
    return kit::caseWithRawValueIn<PDFReadingTheme>(themeNames, raw);
}

// Not interchangeable with rawValue(): "standard" is displayed as Light and "darkInvert" as Dark.
std::string displayName(PDFReadingTheme theme)
{
    switch (theme) {
    case PDFReadingTheme::standard:
        return kit::tanuText("Light", "Açık");
    case PDFReadingTheme::sepia:
        return kit::tanuText("Sepia", "Sepya");
    case PDFReadingTheme::darkInvert:
        return kit::tanuText("Dark", "Koyu");
    }
    return {};
}

std::string_view iconName(PDFReadingTheme theme)
{
    switch (theme) {
    case PDFReadingTheme::standard:
        return "sun.max";
    case PDFReadingTheme::sepia:
        return "book";
    case PDFReadingTheme::darkInvert:
        return "moon.stars";
    }
    return {};
}

} // namespace tanu::studio::PDFReadingThemes
