#include "app/Models/PDFReadingTheme.h"

#include "kit/Localization/TanuText.h"

namespace tanu::studio::PDFReadingThemes {

std::string_view rawValue(PDFReadingTheme theme)
{
    switch (theme) {
    case PDFReadingTheme::standard:
        return "standard";
    case PDFReadingTheme::sepia:
        return "sepia";
    case PDFReadingTheme::darkInvert:
        return "darkInvert";
    }
    return "standard";
}

std::optional<PDFReadingTheme> fromRawValue(std::string_view raw)
{
    for (PDFReadingTheme theme : allCases)
        if (rawValue(theme) == raw)
            return theme;
    return std::nullopt;
}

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
