/*
 * Defines the experience modes' names, titles, symbols and the rules for moving between them. The
 * name table serves writing and reading alike, and the JSON functions go through it. `next()` and
 * `clamped()` search the caller's list in its own order and hold no current mode.
 */
#include "kit-ui/Modes/TanuExperienceMode.h"

#include "kit/Design/TanuRawValueCoding.h"
#include "kit/Localization/TanuText.h"
#include "kit/Utilities/TanuRawValue.h"

#include <algorithm>

namespace tanu::kit::ui {

// The list is a function-local static, so the returned reference stays valid for callers such as
// `next()` that keep it instead of copying.
const std::vector<TanuExperienceMode>& TanuExperienceModes::twoTier()
{
    static const std::vector<TanuExperienceMode> modes{TanuExperienceMode::easy, TanuExperienceMode::pro};
    return modes;
}

const std::vector<TanuExperienceMode>& TanuExperienceModes::threeTier()
{
    static const std::vector<TanuExperienceMode> modes{TanuExperienceMode::easy, TanuExperienceMode::pro,
                                                       TanuExperienceMode::ultra};
    return modes;
}

namespace {
// Indexed by the enum's value, so a new mode needs its name at the same position here.
constexpr std::array<std::string_view, 3> modeNames{"easy", "pro", "ultra"};
}

std::string_view TanuExperienceModes::rawValue(TanuExperienceMode mode)
{
    return modeNames[static_cast<std::size_t>(mode)];
}

std::optional<TanuExperienceMode> TanuExperienceModes::fromRawValue(std::string_view raw)
{
    return caseWithRawValueIn<TanuExperienceMode>(modeNames, raw);
}

platform::Json TanuExperienceModes::toJson(TanuExperienceMode mode)
{
    return platform::Json(std::string(rawValue(mode)));
}

TanuExperienceMode TanuExperienceModes::fromJson(const platform::Json& json)
{
    return decodeRawValue<TanuExperienceMode>(json, fromRawValue, "TanuExperienceMode");
}

std::string TanuExperienceModes::title(TanuExperienceMode mode, TanuLanguage language)
{
    switch (mode) {
    case TanuExperienceMode::easy:
        return tanuText("Easy", "Kolay", language);
    case TanuExperienceMode::pro:
        return tanuText("Pro", "Pro", language);
    case TanuExperienceMode::ultra:
        return tanuText("Ultra", "Ultra", language);
    }
    return {};
}

std::string_view TanuExperienceModes::symbolName(TanuExperienceMode mode)
{
    switch (mode) {
    case TanuExperienceMode::easy:
        return "leaf.fill";
    case TanuExperienceMode::pro:
        return "sparkles";
    case TanuExperienceMode::ultra:
        return "flame.fill";
    }
    return "sparkles";
}

// With Easy, Pro, Ultra, Pro gives Ultra and Ultra wraps to Easy; a list of one gives that mode
// back. The search stops at the first match, so a list should hold each mode once, or the modes
// after a repeated one may not be reached.
TanuExperienceMode TanuExperienceModes::next(TanuExperienceMode mode, const std::vector<TanuExperienceMode>& given)
{
    const auto& modes = given.empty() ? twoTier() : given;
    const auto it = std::find(modes.begin(), modes.end(), mode);
    if (it == modes.end())
        return modes.front();
    return std::next(it) == modes.end() ? modes.front() : *std::next(it);
}

// Only Ultra has a preferred fallback. Ultra in the list Easy, Pro gives Pro, although Easy comes
// first; Pro in the list Easy, Ultra gives Easy, the first entry.
TanuExperienceMode TanuExperienceModes::clamped(TanuExperienceMode mode, const std::vector<TanuExperienceMode>& modes)
{
    const auto offered = [&](TanuExperienceMode m) { return std::find(modes.begin(), modes.end(), m) != modes.end(); };
    if (offered(mode))
        return mode;
    if (mode == TanuExperienceMode::ultra && offered(TanuExperienceMode::pro))
        return TanuExperienceMode::pro;
    return modes.empty() ? TanuExperienceMode::easy : modes.front();
}

} // namespace tanu::kit::ui
