/*
 * Works out the small labels of a model row from the row's own fields, without keeping state. Each
 * method tests its conditions from most to least specific and returns at the first hit, so the
 * order of the tests is part of the result. The price chip has an answer for every row, while the
 * memory and capability chips may be absent.
 */
#include "TanuAIModelRowChips.h"

#include "kit-ui/Account/TanuCreditsUIFormatter.h"
#include "kit/Localization/TanuText.h"

#include <cmath>
#include <fmt/format.h>

namespace tanu::kit::ui {

TanuAIModelChip TanuAIModelRowChips::priceTier(const TanuUnifiedModelRowItem& row, TanuLanguage language)
{
    // The colour depends only on whether the model is local, whichever price text is picked.
    auto chip = [&](const char* en, const char* tr) {
        return TanuAIModelChip{tanuText(en, tr, language), row.isLocal ? "success" : "textSecondary"};
    };
    if (row.isLocal)
        return chip("Free · Local", "Ücretsiz · Yerel");
    if (row.isManagedAutoRouter)
        return chip("Smart · Economical", "Akıllı · Ekonomik");
    if (!row.pricing)
        return chip("Credits / API", "Kredi / Anahtar");
    const auto& in = row.pricing->inputPer1M;
    const auto& out = row.pricing->outputPer1M;
    // A missing price counts as zero here, so a row is free only if neither side has a price above
    // or below zero. Input 0 with output 2 is not free and falls to the next test.
    if ((!in || *in == 0) && (!out || *out == 0))
        return chip("Free", "Ücretsiz");
    // A missing input price gets this far only when there is a non-zero output price. The test
    // also protects the dereferences below.
    if (!in || *in <= 0.35)
        return chip("Very Economical", "Çok Ekonomik");
    if (*in <= 1.25)
        return chip("Economical", "Ekonomik");
    // The bounds are inclusive and checked in rising order: an input price of 1.25 was taken
    // above, 1.26 to 4.0 ends here.
    if (*in <= 4.0)
        return chip("Standard", "Standart");
    return chip("Premium", "Üst Düzey");
}

std::optional<TanuAIModelChip> TanuAIModelRowChips::memoryChip(const TanuUnifiedModelRowItem& row)
{
    if (row.minRamGb && *row.minRamGb > 0) {
        const char* role = "textSecondary";
        switch (row.ramFit) {
        case TanuAIRamFit::comfortable:
            role = "success";
            break;
        case TanuAIRamFit::tight:
            role = "warning";
            break;
        case TanuAIRamFit::exceeds:
            role = "danger";
            break;
        // Keeps the neutral colour set before the switch.
        case TanuAIRamFit::cloud:
            break;
        }
        // Halves away from zero; a figure beyond whole numbers is shown as it is.
        const double rounded = std::round(*row.minRamGb);
        // Converting a double that does not fit into int64 is undefined, so the cast runs only on
        // finite values below the bound. 7.5 gives "8+ GB RAM"; an infinite figure takes the other
        // branch.
        const std::string number = std::isfinite(rounded) && rounded < 9.0e15
                                       ? fmt::format("{}", static_cast<std::int64_t>(rounded))
                                       : fmt::format("{:.0f}", rounded);
        return TanuAIModelChip{number + "+ GB RAM", role};
    }
    if (row.localSizeBytes && *row.localSizeBytes >= 1)
        return TanuAIModelChip{TanuCreditsUIFormatter::formatBytes(*row.localSizeBytes), "success"};
    return std::nullopt;
}

std::optional<TanuAIModelChip> TanuAIModelRowChips::capabilityChip(const TanuUnifiedModelRowItem& row,
                                                                   TanuLanguage language)
{
    // The combined case has to come first, or a row with both abilities would stop at the vision
    // chip.
    if (row.supportsVision && row.supportsReasoning)
        return TanuAIModelChip{tanuText("Vision & Deep Thinking", "Görsel & Derin Düşünme", language), "accent"};
    if (row.supportsVision)
        return TanuAIModelChip{tanuText("Vision", "Görsel", language), "textSecondary"};
    if (row.supportsReasoning)
        return TanuAIModelChip{tanuText("Deep Thinking", "Derin Düşünme", language), "accent"};
    return std::nullopt;
}

} // namespace tanu::kit::ui
