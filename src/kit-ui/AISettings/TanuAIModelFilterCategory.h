#pragma once

#include "kit/Localization/TanuLanguage.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::kit::ui {

// The chips that narrow the model list, in chip order.
enum class TanuAIModelFilterCategory { all, tanuforge, cloud, local, installed, reasoning, vision };

inline constexpr std::array<TanuAIModelFilterCategory, 7> allTanuAIModelFilterCategories{
    TanuAIModelFilterCategory::all,   TanuAIModelFilterCategory::tanuforge, TanuAIModelFilterCategory::cloud,
    TanuAIModelFilterCategory::local, TanuAIModelFilterCategory::installed, TanuAIModelFilterCategory::reasoning,
    TanuAIModelFilterCategory::vision};

// The case name ("all", "tanuforge", …).
std::string_view rawValue(TanuAIModelFilterCategory category);
// Exactly one of the case names (case-sensitive), else nothing.
std::optional<TanuAIModelFilterCategory> tanuAIModelFilterCategoryFromRawValue(std::string_view text);
// The chip's title; the brand chip reads "Tanuforge" in every language.
std::string title(TanuAIModelFilterCategory category, TanuLanguage language);

} // namespace tanu::kit::ui
