/*
 * Forwards text requests to the shared localization store; the shorter overloads pass no key, and
 * the one without a language asks for the current language anew at each call.
 */
#include "kit/Localization/TanuText.h"

#include "kit/Localization/TanuLocalizationStore.h"

namespace tanu::kit {

std::string tanuText(std::string_view en, std::string_view tr, const std::optional<std::string>& key,
                     TanuLanguage language)
{
    return TanuLocalizationStore::shared().resolve(key, en, tr, language);
}

std::string tanuText(std::string_view en, std::string_view tr)
{
    return tanuText(en, tr, std::nullopt, TanuLanguage::current());
}

std::string tanuText(std::string_view en, std::string_view tr, TanuLanguage language)
{
    return tanuText(en, tr, std::nullopt, language);
}

} // namespace tanu::kit
