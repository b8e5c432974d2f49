/*
 * Picks one language out of a two-language catalog text or list, and converts both kinds from and
 * to JSON objects with the keys "tr" and "en".
 */
#include "kit/Cloud/Catalog/TanuAILocalizedText.h"

namespace tanu::kit {

using platform::JsonObjectEncoder;

namespace {
// Needs nothing of T but empty(), so one rule serves texts and lists. The result refers into the
// object asked, so it must not outlive it; when both values are empty, it is empty too.
template <class T> const T& choose(const T& tr, const T& en, TanuLanguage language)
{
    if (language == TanuLanguage::tr)
        return tr.empty() ? en : tr;
    return en.empty() ? tr : en;
}
} // namespace

const std::string& TanuAILocalizedText::resolved(TanuLanguage language) const
{
    return choose(tr, en, language);
}

TanuAILocalizedText TanuAILocalizedText::decode(const platform::JsonObjectDecoder& json)
{
    return {json.string("tr"), json.string("en")};
}

platform::Json TanuAILocalizedText::toJson() const
{
    return JsonObjectEncoder().set("tr", tr).set("en", en).json();
}

const std::vector<std::string>& TanuAILocalizedList::resolved(TanuLanguage language) const
{
    return choose(tr, en, language);
}

TanuAILocalizedList TanuAILocalizedList::decode(const platform::JsonObjectDecoder& json)
{
    return {json.strings("tr"), json.strings("en")};
}

platform::Json TanuAILocalizedList::toJson() const
{
    return JsonObjectEncoder()
        .set("tr", JsonObjectEncoder::strings(tr))
        .set("en", JsonObjectEncoder::strings(en))
        .json();
}

} // namespace tanu::kit
