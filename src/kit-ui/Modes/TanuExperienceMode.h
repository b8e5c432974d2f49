#pragma once

#include "kit/Localization/TanuLanguage.h"
#include "platform/json/Json.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::kit::ui {

// The levels of detail a program offers: a clean Easy mode, the full-studio
// Pro mode and, where a program has it, Ultra. The host owns the current mode.
enum class TanuExperienceMode { easy, pro, ultra };

class TanuExperienceModes {
  public:
    // Easy, Pro / Easy, Pro, Ultra (also every mode, in order).
    static const std::vector<TanuExperienceMode>& twoTier();
    static const std::vector<TanuExperienceMode>& threeTier();

    static std::string_view rawValue(TanuExperienceMode mode);
    // Exactly "easy", "pro" or "ultra".
    static std::optional<TanuExperienceMode> fromRawValue(std::string_view raw);
    static platform::Json toJson(TanuExperienceMode mode);
    // Throws platform::JsonError for anything but the three raw values.
    static TanuExperienceMode fromJson(const platform::Json& json);

    static std::string title(TanuExperienceMode mode, TanuLanguage language);
    // The symbol shown beside the title.
    static std::string_view symbolName(TanuExperienceMode mode);

    static bool isEasy(TanuExperienceMode mode) { return mode == TanuExperienceMode::easy; }
    static bool isAtLeastPro(TanuExperienceMode mode) { return mode != TanuExperienceMode::easy; }
    static bool isUltra(TanuExperienceMode mode) { return mode == TanuExperienceMode::ultra; }

    // The mode after `mode` in `modes` (an empty list reads as Easy, Pro),
    // wrapping round; a mode not in the list gives the list's first.
    static TanuExperienceMode next(TanuExperienceMode mode, const std::vector<TanuExperienceMode>& modes);
    // `mode` brought into `modes`: itself when offered, Ultra falls back to Pro,
    // else the list's first; Easy for an empty list.
    static TanuExperienceMode clamped(TanuExperienceMode mode, const std::vector<TanuExperienceMode>& modes);
};

} // namespace tanu::kit::ui
