/*
 * Lists the supported languages, maps free-form tags onto them and manages the user's choice. That
 * choice is a single stored preference, either the system code or a language tag, and it is read
 * afresh on each query. Changing the language saves the preference, asks the localization store to
 * preload, then tells the observers, in that order. The observer list and the count that
 * suppresses saving are shared by the whole process, each behind its own mutex.
 */
#include "kit/Localization/TanuLanguage.h"

#include "kit/Utilities/TanuRawValue.h"

#include "kit/Localization/TanuLocalizationStore.h"
#include "platform/prefs/Preferences.h"
#include "platform/unicode/PreferredLanguages.h"
#include "platform/unicode/Unicode.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace tanu::kit {

namespace unicode = platform::unicode;

namespace {

struct LanguageInfo {
    const char* tag;
    const char* englishName;
    const char* nativeName;
};

// Indexed by the enum value, so rows must keep the order of TanuLanguage::Value. A missing row
// would still compile and leave null pointers in the last entry.
constexpr LanguageInfo kInfo[TanuLanguage::caseCount] = {
    {"ar", "Arabic", "العربية"},
    {"az", "Azerbaijani", "Azərbaycanca"},
    {"bg", "Bulgarian", "Български"},
    {"ca", "Catalan", "Català"},
    {"cs", "Czech", "Čeština"},
    {"da", "Danish", "Dansk"},
    {"de", "German", "Deutsch"},
    {"el", "Greek", "Ελληνικά"},
    {"en", "English", "English"},
    {"es", "Spanish", "Español"},
    {"fa", "Persian", "فارسی"},
    {"fi", "Finnish", "Suomi"},
    {"fr", "French", "Français"},
    {"he", "Hebrew", "עברית"},
    {"hi", "Hindi", "हिन्दी"},
    {"hr", "Croatian", "Hrvatski"},
    {"hu", "Hungarian", "Magyar"},
    {"id", "Indonesian", "Bahasa Indonesia"},
    {"it", "Italian", "Italiano"},
    {"ja", "Japanese", "日本語"},
    {"ko", "Korean", "한국어"},
    {"ms", "Malay", "Bahasa Melayu"},
    {"nb", "Norwegian Bokmål", "Norsk Bokmål"},
    {"nl", "Dutch", "Nederlands"},
    {"pl", "Polish", "Polski"},
    {"pt-BR", "Portuguese (Brazil)", "Português (Brasil)"},
    {"pt-PT", "Portuguese (Portugal)", "Português (Portugal)"},
    {"ro", "Romanian", "Română"},
    {"ru", "Russian", "Русский"},
    {"sk", "Slovak", "Slovenčina"},
    {"sv", "Swedish", "Svenska"},
    {"th", "Thai", "ไทย"},
    {"tr", "Turkish", "Türkçe"},
    {"uk", "Ukrainian", "Українська"},
    {"vi", "Vietnamese", "Tiếng Việt"},
    {"zh-Hans", "Chinese (Simplified)", "简体中文"},
    {"zh-Hant", "Chinese (Traditional)", "繁體中文"},
};

// While depth is 1 or more, setCurrent leaves the stored preference alone.
struct PersistenceGuard {
    std::mutex lock;
    // A count rather than a flag, so that nested or overlapping applyFollowSystem calls resume
    // saving only when the last one ends.
    std::int64_t suppressDepth = 0;
};

PersistenceGuard& persistenceGuard()
{
    static PersistenceGuard g;
    return g;
}

struct Observers {
    std::mutex lock;
    // Tokens count up and are not reused, so a stale token cannot remove a newer observer.
    TanuLanguage::ObserverToken next = 1;
    std::map<TanuLanguage::ObserverToken, std::function<void(TanuLanguage)>> list;
};

Observers& observers()
{
    static Observers o;
    return o;
}

void postChange(TanuLanguage language)
{
    // The callbacks are copied under the lock and run after its release, because an observer that
    // adds or removes observers would otherwise deadlock on the mutex. As a result, one removed
    // during a notification may still be called.
    std::vector<std::function<void(TanuLanguage)>> copy;
    {
        std::lock_guard g(observers().lock);
        for (auto& [token, fn] : observers().list)
            copy.push_back(fn);
    }
    for (auto& fn : copy)
        fn(language);
}

bool startsWith(std::string_view s, std::string_view p)
{
    return s.substr(0, p.size()) == p;
}
bool contains(std::string_view s, std::string_view p)
{
    return s.find(p) != std::string_view::npos;
}

// Turns the indices 0 to caseCount - 1 into languages, which requires enum values without gaps.
template <std::size_t... I> std::array<TanuLanguage, sizeof...(I)> makeCases(std::index_sequence<I...>)
{
    return {TanuLanguage(static_cast<TanuLanguage::Value>(I))...};
}

} // namespace

const std::array<TanuLanguage, TanuLanguage::caseCount>& TanuLanguage::allCases()
{
    static const auto cases = makeCases(std::make_index_sequence<caseCount>());
    return cases;
}

std::vector<TanuLanguage> TanuLanguage::sortedCases()
{
    std::vector<TanuLanguage> out(allCases().begin(), allCases().end());
    std::stable_sort(out.begin(), out.end(), [](TanuLanguage a, TanuLanguage b) {
        return unicode::localizedCaseInsensitiveCompare(a.englishName(), b.englishName()) < 0;
    });
    return out;
}

std::string_view TanuLanguage::rawValue() const
{
    return kInfo[value_].tag;
}

std::optional<TanuLanguage> TanuLanguage::fromRawValue(std::string_view tag)
{
    return caseWithRawValue(allCases(), tag);
}

std::string_view TanuLanguage::englishName() const
{
    return kInfo[value_].englishName;
}
std::string_view TanuLanguage::nativeName() const
{
    return kInfo[value_].nativeName;
}

std::string TanuLanguage::displayName() const
{
    // A name that is the same in both forms appears once: "English", but "Deutsch (German)".
    if (unicode::equalsCaseInsensitive(nativeName(), englishName()))
        return std::string(nativeName());
    return std::string(nativeName()) + " (" + std::string(englishName()) + ")";
}

bool TanuLanguage::isRTL() const
{
    return value_ == ar || value_ == fa || value_ == he;
}

std::string TanuLanguage::shortCode() const
{
    // The special cases keep variants apart: pt-BR and zh-Hans take the bare code, so their
    // siblings need a longer one. Others use the uppercased tag, such as DE.
    switch (value_) {
    case ptBR:
        return "PT";
    case ptPT:
        return "PT-PT";
    case zhHans:
        return "ZH";
    case zhHant:
        return "ZH-TW";
    default:
        return unicode::uppercased(rawValue());
    }
}

// The parents have no parent themselves, so following the chain ends after one step.
std::optional<TanuLanguage> TanuLanguage::fallbackParent() const
{
    if (value_ == ptPT)
        return TanuLanguage(ptBR);
    if (value_ == zhHant)
        return TanuLanguage(zhHans);
    return std::nullopt;
}

// Goes from the strictest reading to the loosest: a supported tag as it stands, then the Chinese,
// Portuguese and Norwegian families, then two old codes, then the first subtag alone. "de_AT"
// becomes "de-AT", fails the earlier steps and matches German through "de".
std::optional<TanuLanguage> TanuLanguage::match(std::string_view tag)
{
    std::string t = unicode::trimmed(tag);
    std::replace(t.begin(), t.end(), '_', '-');
    if (t.empty())
        return std::nullopt;
    for (auto l : allCases())
        if (unicode::equalsCaseInsensitive(l.rawValue(), t))
            return l;
    std::string lower = platform::unicode::asciiLowercased(t);
    if (lower == "zh" || startsWith(lower, "zh-")) {
        // "zh_HK" is "zh-hk" by now and gives Traditional; "zh-sg" has none of these marks and
        // gives Simplified, as does a bare "zh".
        if (contains(lower, "hant") || contains(lower, "-tw") || contains(lower, "-hk") || contains(lower, "-mo"))
            return TanuLanguage(zhHant);
        return TanuLanguage(zhHans);
    }
    // A bare "pt" and other regions, such as "pt-AO", go to the Brazilian form.
    if (lower == "pt" || startsWith(lower, "pt-"))
        return TanuLanguage(startsWith(lower, "pt-pt") ? ptPT : ptBR);
    // The added hyphen keeps a longer code such as "nog" from passing as Norwegian.
    for (const char* n : {"no", "nb", "nn"})
        if (lower == n || startsWith(lower, std::string(n) + "-"))
            return TanuLanguage(nb);
    std::string primary;
    {
        std::size_t start = 0;
        // Skips leading hyphens, so "-fr-ca" yields "fr". A tag of hyphens alone is kept whole and
        // matches nothing.
        while (start < lower.size() && lower[start] == '-')
            ++start;
        auto end = lower.find('-', start);
        primary = start < lower.size() ? lower.substr(start, end == std::string::npos ? std::string::npos : end - start)
                                       : lower;
    }
    // "iw" and "in" are the former codes for Hebrew and Indonesian, which the table lists as "he"
    // and "id".
    if (primary == "iw")
        return TanuLanguage(he);
    if (primary == "in")
        return TanuLanguage(id);
    for (auto l : allCases())
        if (platform::unicode::asciiLowercased(l.rawValue()) == primary)
            return l;
    return std::nullopt;
}

// The order of the tags is the order of preference: "xx", "fr-CA", "de" gives French. An empty
// list, or one without a match, gives English.
TanuLanguage TanuLanguage::resolve(const std::vector<std::string>& tags)
{
    for (const auto& tag : tags)
        if (auto l = match(tag))
            return *l;
    return TanuLanguage(en);
}

std::string TanuLanguage::storedPreferenceCode()
{
    auto stored = platform::Preferences::standard().string(defaultsKey);
    if (!stored)
        return systemPreferenceCode;
    // A blank preference counts as following the system, just like a missing one.
    auto code = unicode::trimmed(*stored);
    return code.empty() ? std::string(systemPreferenceCode) : code;
}

bool TanuLanguage::isFollowingSystem()
{
    return unicode::equalsCaseInsensitive(storedPreferenceCode(), systemPreferenceCode);
}

TanuLanguage TanuLanguage::systemResolved()
{
    return resolve(unicode::preferredLanguages());
}

TanuLanguage TanuLanguage::current()
{
    // A stored code that matches no language falls through to the system's choice; the preference
    // itself is left as it is.
    auto code = storedPreferenceCode();
    if (!unicode::equalsCaseInsensitive(code, systemPreferenceCode))
        if (auto l = match(code))
            return *l;
    return systemResolved();
}

void TanuLanguage::setCurrent(TanuLanguage language)
{
    // The depth is copied in a short block so the mutex is free again before observers run, as one
    // of them may call setCurrent itself.
    std::int64_t depth;
    {
        std::lock_guard g(persistenceGuard().lock);
        depth = persistenceGuard().suppressDepth;
    }
    // Suppression skips only the write; the preload and the notification still happen.
    if (depth < 1)
        platform::Preferences::standard().set(defaultsKey, std::string(language.rawValue()));
    TanuLocalizationStore::shared().preloadIfNeeded(language);
    postChange(language);
}

void TanuLanguage::setFollowSystem()
{
    platform::Preferences::standard().set(defaultsKey, std::string(systemPreferenceCode));
    auto language = systemResolved();
    TanuLocalizationStore::shared().preloadIfNeeded(language);
    postChange(language);
}

// Saves the system preference first, then runs the body with saving suppressed, so setCurrent
// calls in it can switch the language without replacing that preference.
void TanuLanguage::applyFollowSystem(const std::function<void()>& body)
{
    setFollowSystem();
    {
        std::lock_guard g(persistenceGuard().lock);
        ++persistenceGuard().suppressDepth;
    }
    // Lowering the count in a destructor also covers a body that throws; otherwise setCurrent
    // would stop saving for the rest of the process.
    struct Lower {
        ~Lower()
        {
            std::lock_guard g(persistenceGuard().lock);
            if (persistenceGuard().suppressDepth > 0)
                --persistenceGuard().suppressDepth;
        }
    } lower;
    if (body)
        body();
}

TanuLanguage TanuLanguage::decode(const std::optional<std::string>& value)
{
    auto text = unicode::trimmed(value.value_or(""));
    if (text.empty() || unicode::equalsCaseInsensitive(text, systemPreferenceCode))
        return systemResolved();
    // The exact tag is tried before the looser match, and text that fits neither gives the system
    // language instead of an error.
    if (auto l = fromRawValue(text))
        return *l;
    if (auto l = match(text))
        return *l;
    return systemResolved();
}

TanuLanguage TanuLanguage::fromJson(const platform::Json& value)
{
    // A number, null or other non-string counts as a missing value and so gives the system
    // language.
    return decode(value.isString() ? std::optional<std::string>(value.asString()) : std::nullopt);
}

platform::Json TanuLanguage::toJson() const
{
    return platform::Json(std::string(rawValue()));
}

TanuLanguage::ObserverToken TanuLanguage::addChangeObserver(std::function<void(TanuLanguage)> observer)
{
    std::lock_guard g(observers().lock);
    auto token = observers().next++;
    observers().list.emplace(token, std::move(observer));
    return token;
}

void TanuLanguage::removeChangeObserver(ObserverToken token)
{
    std::lock_guard g(observers().lock);
    // Erasing an unknown or already removed token does nothing.
    observers().list.erase(token);
}

TanuLanguageSelection TanuLanguageSelection::current()
{
    if (unicode::equalsCaseInsensitive(TanuLanguage::storedPreferenceCode(), TanuLanguage::systemPreferenceCode))
        return system();
    return explicitLanguage(TanuLanguage::current());
}

TanuLanguage TanuLanguageSelection::resolvedLanguage() const
{
    // A selection without a language is resolved anew on each call, so it follows later changes to
    // the system's languages.
    return language_ ? *language_ : TanuLanguage::systemResolved();
}

} // namespace tanu::kit
