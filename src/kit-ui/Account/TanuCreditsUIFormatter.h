#pragma once

#include "kit/Localization/TanuLanguage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::kit::ui {

// The one place where the AI and account views format and read credit
// amounts, byte sizes and spending caps. Numbers never go through the C
// locale (the Qt programs set it from the environment).
class TanuCreditsUIFormatter {
  public:
    TanuCreditsUIFormatter() = delete;

    // Credits in the interface language's decimal style: whole credits from
    // 100 up, at most one fraction digit for near-whole values, else one or
    // two; negative and non-finite amounts show 0.
    static std::string formatCredits(double credits, TanuLanguage language);
    // "1.5 GB" from 1 GiB up, else "512 MB"; empty for 0 or less.
    static std::string formatBytes(std::int64_t bytes);

    struct LimitInput {
        bool valid = true;
        std::optional<double> value; // none: no cap
        friend bool operator==(const LimitInput&, const LimitInput&) = default;
    };
    // A typed cap: blank or 0 is no cap; inner spaces are dropped and a comma
    // reads as the decimal point; negative, non-finite or non-numeric text is invalid.
    static LimitInput parseLimitInput(std::string_view text);
    // The text for a cap field. It reads back (parseLimitInput) as the same
    // cap, so a re-save never changes or drops a stored cap: whole numbers
    // without fraction, else two decimals when they are exact, else the
    // shortest exact form. Empty for no cap.
    static std::string editableNumberText(std::optional<double> cap);

    // Micros as credits; a unit below 1 means the gateway sent none, so the
    // default of 1000 micros per credit applies.
    static double creditsFromMicros(std::int64_t micros, std::int64_t creditUnitMicros);
    // Micros as dollars; negative or non-finite gives 0.
    static double usdFromMicros(std::int64_t micros);
    // "$2.35".
    static std::string formatUSD(double dollars);
    // "cr" / "kr".
    static std::string unitSuffix(TanuLanguage language);

    // The fill of the compact progress bar: the clamped ratio times the width,
    // at least 4 points for any spending at all; 0 for none or not a number.
    static double progressFillWidth(double ratio, double availableWidth);
};

} // namespace tanu::kit::ui
