#pragma once

#include "TanuUnifiedModelRowItem.h"
#include "kit/Localization/TanuLanguage.h"

#include <optional>
#include <string>

namespace tanu::kit::ui {

// A small label of a model row and the colour it is drawn in: a glass-token
// name ("success", "textSecondary", …) or "accent" for the card's accent.
struct TanuAIModelChip {
    std::string text;
    std::string role;
    friend bool operator==(const TanuAIModelChip&, const TanuAIModelChip&) = default;
};

// What a model row shows below its name.
class TanuAIModelRowChips {
  public:
    TanuAIModelRowChips() = delete;

    // "Free · Local", "Smart · Economical", "Credits / API", "Free", then by
    // the input price: up to 0.35 "Very Economical", 1.25 "Economical", 4.0
    // "Standard", above "Premium".
    static TanuAIModelChip priceTier(const TanuUnifiedModelRowItem& row, TanuLanguage language);
    // "8+ GB RAM" (minimum memory to the nearest whole number, coloured by the
    // memory fit), else the size on disk, else nothing.
    static std::optional<TanuAIModelChip> memoryChip(const TanuUnifiedModelRowItem& row);
    // "Vision & Deep Thinking", "Vision", "Deep Thinking" or nothing.
    static std::optional<TanuAIModelChip> capabilityChip(const TanuUnifiedModelRowItem& row, TanuLanguage language);
};

} // namespace tanu::kit::ui
