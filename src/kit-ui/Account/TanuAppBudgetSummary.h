#pragma once

#include "kit/Cloud/Account/TanuAppBudgetStatus.h"
#include "kit/Cloud/Account/TanuBudgetWarning.h"
#include "kit/Localization/TanuLanguage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tanu::kit::ui {

// The colour role of a figure: the glass tokens success, warning, danger.
enum class TanuBudgetTone { success, warning, danger };
const char* toneName(TanuBudgetTone tone);

// What the app budget summary block shows: this program's spending today
// and this month against its caps, a badge near or at a cap, and the
// account's warnings. A pure function of its inputs.
struct TanuAppBudgetSummary {
    struct Period {
        std::string title;
        std::string valueText; // "12 / 50 cr (24%)" or "3 cr · No cap"
        bool hasCap = false;
        double ratio = 0;
        std::int64_t percentage = 0;
        TanuBudgetTone tone = TanuBudgetTone::success;
    };
    struct Warning {
        std::string id;
        std::string message;
        bool critical = false;
        TanuBudgetTone tone = TanuBudgetTone::warning;
    };

    std::string title;
    std::optional<std::string> badgeText;
    TanuBudgetTone badgeTone = TanuBudgetTone::warning;
    std::vector<Period> periods;             // today, this month; empty without a budget
    std::optional<std::string> noBudgetText; // without a budget
    std::vector<Warning> warnings;

    static TanuAppBudgetSummary make(const std::string& appName, const std::optional<TanuAppBudgetStatus>& budget,
                                     const std::vector<TanuBudgetWarning>& warnings, TanuLanguage language);

    // ratio × 100 rounded half away from zero, at most 999 (not a number: 999).
    static std::int64_t percentage(double ratio);
    // danger from 1, warning from 0.8, else success.
    static TanuBudgetTone tone(double ratio);
};

} // namespace tanu::kit::ui
