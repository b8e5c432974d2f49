/*
 * Turns the model list's filter categories into raw names and back, and into chip titles in
 * English or Turkish. Both name directions read one table, while the titles come from a separate
 * switch, so a new category has to be added in both places.
 */
#include "kit-ui/AISettings/TanuAIModelFilterCategory.h"

#include "kit/Utilities/TanuRawValue.h"

#include "kit/Localization/TanuText.h"

namespace tanu::kit::ui {

namespace {
// The order must follow the enum, because rawValue uses the enum value as the index: local has the
// value 3 and reads the fourth entry.
constexpr std::array<std::string_view, 7> categoryNames{"all",       "tanuforge", "cloud", "local",
                                                        "installed", "reasoning", "vision"};
}

std::string_view rawValue(TanuAIModelFilterCategory category)
{
    return categoryNames[static_cast<std::size_t>(category)];
}

std::optional<TanuAIModelFilterCategory> tanuAIModelFilterCategoryFromRawValue(std::string_view text)
{
    return caseWithRawValueIn<TanuAIModelFilterCategory>(categoryNames, text);
}

std::string title(TanuAIModelFilterCategory category, TanuLanguage language)
{
    switch (category) {
    case TanuAIModelFilterCategory::all:
        return tanuText("All", "Tümü", language);
    case TanuAIModelFilterCategory::tanuforge:
        return "Tanuforge";
    case TanuAIModelFilterCategory::cloud:
        return tanuText("Cloud", "Bulut", language);
    case TanuAIModelFilterCategory::local:
        return tanuText("Local", "Yerel", language);
    case TanuAIModelFilterCategory::installed:
        return tanuText("Installed", "Yüklü", language);
    case TanuAIModelFilterCategory::reasoning:
        return tanuText("Reasoning", "Akıl Yürütme", language);
    case TanuAIModelFilterCategory::vision:
        return tanuText("Vision", "Görsel", language);
    }
    // Reached only by a value that is none of the enumerators. The switch has no default label, so
    // a compiler can still warn about a category without a title.
    return {};
}

} // namespace tanu::kit::ui
