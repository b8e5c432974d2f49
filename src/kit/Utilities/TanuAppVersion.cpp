/*
 * Reads a program's version and build number from its bundle's information dictionary, each of the
 * two falling back on its own.
 */
#include "kit/Utilities/TanuAppVersion.h"

#include "platform/bundle/Bundle.h"
#include "platform/json/Json.h"
#include "platform/unicode/Unicode.h"

namespace tanu::kit {

TanuAppVersion TanuAppVersion::current(const platform::Bundle& bundle, const std::string& fallbackVersion,
                                       const std::string& fallbackBuild)
{
    const auto info = bundle.infoDictionary();
    auto value = [&info](const char* key, const std::string& fallback) {
        const std::string* text = info ? info->stringMember(key) : nullptr;
        if (!text)
            return fallback;
        // Trimming comes before the emptiness test, so a value of spaces alone gives the fallback,
        // while " 1.4.2 " comes back as "1.4.2".
        std::string trimmed = platform::unicode::trimmed(*text);
        return trimmed.empty() ? fallback : trimmed;
    };
    return TanuAppVersion{value("CFBundleShortVersionString", fallbackVersion),
                          value("CFBundleVersion", fallbackBuild)};
}

} // namespace tanu::kit
