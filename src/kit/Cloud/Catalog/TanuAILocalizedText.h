#pragma once

#include "kit/Localization/TanuLanguage.h"
#include "platform/json/JsonDecoder.h"

#include <string>
#include <vector>

namespace tanu::kit {

// A catalog text in its two languages. Turkish shows the Turkish value,
// every other language the English one; an empty chosen value gives the other.
struct TanuAILocalizedText {
    std::string tr;
    std::string en;

    const std::string& resolved(TanuLanguage language) const;

    static TanuAILocalizedText decode(const platform::JsonObjectDecoder& json);
    platform::Json toJson() const;
    friend bool operator==(const TanuAILocalizedText&, const TanuAILocalizedText&) = default;
};

// A catalog list of texts in its two languages, chosen by the same rule.
struct TanuAILocalizedList {
    std::vector<std::string> tr;
    std::vector<std::string> en;

    const std::vector<std::string>& resolved(TanuLanguage language) const;

    static TanuAILocalizedList decode(const platform::JsonObjectDecoder& json);
    platform::Json toJson() const;
    friend bool operator==(const TanuAILocalizedList&, const TanuAILocalizedList&) = default;
};

} // namespace tanu::kit
