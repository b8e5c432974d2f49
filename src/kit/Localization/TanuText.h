#pragma once

#include "kit/Localization/TanuLanguage.h"

#include <optional>
#include <string>
#include <string_view>

namespace tanu::kit {

// Every user-visible text: the call site's English or Turkish text, or the
// language pack's text for the other languages (falling back to English).
std::string tanuText(std::string_view en, std::string_view tr, const std::optional<std::string>& key,
                     TanuLanguage language);
// The same in the current language, without a key.
std::string tanuText(std::string_view en, std::string_view tr);
std::string tanuText(std::string_view en, std::string_view tr, TanuLanguage language);

} // namespace tanu::kit
