#include "TanuAIModelFilterCategory.h"

#include "kit/Utilities/TanuRawValue.h"

#include "kit/Localization/TanuText.h"

namespace tanu::kit::ui {

std::string_view rawValue(TanuAIModelFilterCategory category)
{
    switch (category) {
    case TanuAIModelFilterCategory::all:
        return "all";
    case TanuAIModelFilterCategory::tanuforge:
        return "tanuforge";
    case TanuAIModelFilterCategory::cloud:
        return "cloud";
    case TanuAIModelFilterCategory::local:
        return "local";
    case TanuAIModelFilterCategory::installed:
        return "installed";
    case TanuAIModelFilterCategory::reasoning:
        return "reasoning";
    case TanuAIModelFilterCategory::vision:
        return "vision";
    }
    return "all";
}

std::optional<TanuAIModelFilterCategory> tanuAIModelFilterCategoryFromRawValue(std::string_view text)
{
    return caseWithRawValue(allTanuAIModelFilterCategories, text);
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
    return {};
}

} // namespace tanu::kit::ui
