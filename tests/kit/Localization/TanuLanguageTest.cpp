/*
 * Tests how the interface language is picked from a stored preference and the system's language
 * list, and how changes are stored and announced. Loose tags go through match, a list of them
 * through resolve, and current() consults the preference before the system. The tests share the
 * process environment and the standard preferences, so they set the system list before relying on
 * it, and a stored value stays until it is overwritten.
 */
#include "kit/Localization/TanuLanguage.h"
#include "platform/prefs/Preferences.h"

#include <cstdlib>
#include <gtest/gtest.h>

using tanu::kit::TanuLanguage;
using tanu::kit::TanuLanguageSelection;
using tanu::platform::Preferences;

namespace {

// Clears the other locale variables so that the host's settings cannot add languages of their own.
// LANGUAGE takes a colon-separated list in order of preference. The environment belongs to the
// whole process, so do not call this while other threads read it.
void setSystemLanguages(const char* list)
{
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    setenv("LANGUAGE", list, 1);
}

void storePreference(const char* value)
{
    Preferences::standard().set(TanuLanguage::defaultsKey, value);
}

} // namespace

TEST(TanuLanguage, TableAndDerivedNames)
{
    ASSERT_EQ(TanuLanguage::allCases().size(), 37u);
    EXPECT_EQ(TanuLanguage::allCases()[25].rawValue(), "pt-BR");
    EXPECT_EQ(TanuLanguage::allCases()[36].rawValue(), "zh-Hant");
    EXPECT_EQ(TanuLanguage(TanuLanguage::en).displayName(), "English");
    // The native name comes first with the English one in brackets; English itself appears once,
    // without the repetition.
    EXPECT_EQ(TanuLanguage(TanuLanguage::tr).displayName(), "Türkçe (Turkish)");
    EXPECT_EQ(TanuLanguage(TanuLanguage::ptBR).displayName(), "Português (Brasil) (Portuguese (Brazil))");
    EXPECT_EQ(TanuLanguage(TanuLanguage::zhHant).shortCode(), "ZH-TW");
    EXPECT_EQ(TanuLanguage(TanuLanguage::ptPT).shortCode(), "PT-PT");
    EXPECT_EQ(TanuLanguage(TanuLanguage::sv).shortCode(), "SV");
    EXPECT_EQ(TanuLanguage(TanuLanguage::ptPT).fallbackParent(), TanuLanguage::ptBR);
    EXPECT_EQ(TanuLanguage(TanuLanguage::zhHant).fallbackParent(), TanuLanguage::zhHans);
    EXPECT_FALSE(TanuLanguage(TanuLanguage::es).fallbackParent());
    int rtl = 0;
    for (auto l : TanuLanguage::allCases())
        rtl += l.isRTL();
    EXPECT_EQ(rtl, 3);
    EXPECT_EQ(TanuLanguage::fromRawValue("pt-BR"), TanuLanguage::ptBR);
    // fromRawValue is exact about case, while match accepts "PT-br".
    EXPECT_FALSE(TanuLanguage::fromRawValue("pt-br"));
}

TEST(TanuLanguage, SortsByEnglishName)
{
    setSystemLanguages("en");
    // Ordering goes by English name, not by code: zh-Hant is the last of allCases() but sixth
    // here.
    auto sorted = TanuLanguage::sortedCases();
    std::vector<std::string_view> first;
    for (std::size_t i = 0; i < 11; ++i)
        first.push_back(sorted[i].englishName());
    EXPECT_EQ(first, (std::vector<std::string_view>{"Arabic", "Azerbaijani", "Bulgarian", "Catalan",
                                                    "Chinese (Simplified)", "Chinese (Traditional)", "Croatian",
                                                    "Czech", "Danish", "Dutch", "English"}));
    EXPECT_EQ(sorted.back().englishName(), "Vietnamese");
    EXPECT_EQ(sorted[sorted.size() - 3].englishName(), "Turkish");
}

TEST(TanuLanguage, MatchesTags)
{
    struct Case {
        const char* tag;
        std::optional<TanuLanguage> expected;
    };
    // Tags are trimmed, underscores count as hyphens, and case and empty pieces are ignored. For
    // Chinese the region outweighs the script, so zh-Hans-HK gives zhHant. A Portuguese tag goes
    // to ptBR unless its region is PT. The old codes iw and in still find he and id, and no and nn
    // both lead to nb.
    const Case cases[] = {
        {"en_GB", TanuLanguage::en},
        {"zh_TW", TanuLanguage::zhHant},
        {"zh-Hant-TW", TanuLanguage::zhHant},
        {"zh-HK", TanuLanguage::zhHant},
        {"zh-CN", TanuLanguage::zhHans},
        {"zh", TanuLanguage::zhHans},
        {"zh-Hans-HK", TanuLanguage::zhHant},
        {"pt", TanuLanguage::ptBR},
        {"pt-AO", TanuLanguage::ptBR},
        {"pt_PT", TanuLanguage::ptPT},
        {"no", TanuLanguage::nb},
        {"nn-NO", TanuLanguage::nb},
        {"nb-NO", TanuLanguage::nb},
        {"iw-IL", TanuLanguage::he},
        {"in", TanuLanguage::id},
        {"he-IL", TanuLanguage::he},
        {"PT-br", TanuLanguage::ptBR},
        {"ZH-HANS", TanuLanguage::zhHans},
        {"NB", TanuLanguage::nb},
        {" tr \n", TanuLanguage::tr},
        {"-de-", TanuLanguage::de},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"fil", std::nullopt},
        {"sr-Latn", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TanuLanguage::match(c.tag), c.expected) << c.tag;
    // The first tag that matches wins, whatever follows it, and English is the last resort when
    // none does.
    EXPECT_EQ(TanuLanguage::resolve({"fil-PH", "sr-Latn"}), TanuLanguage::en);
    EXPECT_EQ(TanuLanguage::resolve({"fil-PH", "de-DE", "tr"}), TanuLanguage::de);
}

TEST(TanuLanguage, CurrentFollowsTheStoredPreferenceThenTheSystem)
{
    setSystemLanguages("de_DE.UTF-8:en_US");
    // No language code may be stored yet at this point, or the preference would win over the
    // system list. The ".UTF-8" suffix does not get in the way of the match.
    EXPECT_EQ(TanuLanguage::current(), TanuLanguage::de);
    EXPECT_EQ(TanuLanguage::storedPreferenceCode(), "system");
    EXPECT_TRUE(TanuLanguage::isFollowingSystem());
    EXPECT_TRUE(TanuLanguageSelection::current().isSystem());

    storePreference(" tr \n");
    EXPECT_EQ(TanuLanguage::current(), TanuLanguage::tr);
    EXPECT_EQ(TanuLanguageSelection::current(), TanuLanguageSelection::explicitLanguage(TanuLanguage::tr));
    storePreference("System");
    EXPECT_EQ(TanuLanguage::current(), TanuLanguage::de);
    EXPECT_TRUE(TanuLanguage::isFollowingSystem());
    // An unknown code is a special state: current() falls back to the system's German, yet the app
    // does not count as following the system, and the selection reports an explicit German. A
    // blank value, by contrast, does count as following it.
    storePreference("xx");
    EXPECT_EQ(TanuLanguage::current(), TanuLanguage::de);
    EXPECT_FALSE(TanuLanguage::isFollowingSystem());
    EXPECT_EQ(TanuLanguageSelection::current(), TanuLanguageSelection::explicitLanguage(TanuLanguage::de));
    storePreference("  ");
    EXPECT_TRUE(TanuLanguage::isFollowingSystem());

    setSystemLanguages("fil_PH:sr-Latn");
    EXPECT_EQ(TanuLanguage::current(), TanuLanguage::en);
}

TEST(TanuLanguage, DecodesAnyStoredValue)
{
    setSystemLanguages("fr");
    EXPECT_EQ(TanuLanguage::decode(std::string("pt-br")), TanuLanguage::ptBR);
    EXPECT_EQ(TanuLanguage::decode(std::string("system")), TanuLanguage::fr);
    EXPECT_EQ(TanuLanguage::decode(std::string("")), TanuLanguage::fr);
    // Decoding never fails: what cannot be read becomes the current system language, here French.
    // That differs from the palette types, whose JSON readers throw.
    EXPECT_EQ(TanuLanguage::decode(std::nullopt), TanuLanguage::fr); // a number or other non-string
    EXPECT_EQ(TanuLanguage::decode(std::string("klingon")), TanuLanguage::fr);
    EXPECT_EQ(TanuLanguage::fromJson(tanu::platform::Json(5)), TanuLanguage::fr);
    EXPECT_EQ(TanuLanguage::fromJson(tanu::platform::Json::parse("\"zh_TW\"")), TanuLanguage::zhHant);
    EXPECT_EQ(TanuLanguage(TanuLanguage::ptBR).toJson().dump(), "\"pt-BR\"");
}

TEST(TanuLanguage, ChangesStoreNotifyAndRespectTheGuard)
{
    setSystemLanguages("es");
    std::vector<TanuLanguage> seen;
    // The observer writes to a local vector by reference, so it must be removed before this test
    // ends.
    auto token = TanuLanguage::addChangeObserver([&](TanuLanguage l) { seen.push_back(l); });

    TanuLanguage::setCurrent(TanuLanguage::ptBR);
    EXPECT_EQ(Preferences::standard().string(TanuLanguage::defaultsKey), "pt-BR");
    EXPECT_EQ(TanuLanguage::current(), TanuLanguage::ptBR);

    // Stores "system" and announces the system language before running the callback. While the
    // callback runs, setCurrent still notifies observers but does not write the preference, so
    // current() stays Spanish after German is announced.
    TanuLanguage::applyFollowSystem([&] {
        TanuLanguage::setCurrent(TanuLanguage::de);
        EXPECT_EQ(Preferences::standard().string(TanuLanguage::defaultsKey), "system");
        EXPECT_EQ(TanuLanguage::current(), TanuLanguage::es);
        TanuLanguage::applyFollowSystem([] { TanuLanguage::setCurrent(TanuLanguage::it); });
        // The inner call has ended but the outer one has not, so the guard must still hold:
        // leaving a nested call may not re-enable storing.
        TanuLanguage::setCurrent(TanuLanguage::fr);
        EXPECT_EQ(Preferences::standard().string(TanuLanguage::defaultsKey), "system");
    });
    // With the outer call finished, setCurrent writes the preference again.
    TanuLanguage::setCurrent(TanuLanguage::ja);
    EXPECT_EQ(Preferences::standard().string(TanuLanguage::defaultsKey), "ja");

    TanuLanguage::removeChangeObserver(token);
    TanuLanguage::setCurrent(TanuLanguage::ko);
    // Spanish appears twice, once for each applyFollowSystem call, and always ahead of the
    // language its callback sets. Korean is missing because it was set after the observer was
    // removed.
    EXPECT_EQ(seen, (std::vector<TanuLanguage>{TanuLanguage::ptBR, TanuLanguage::es, TanuLanguage::de, TanuLanguage::es,
                                               TanuLanguage::it, TanuLanguage::fr, TanuLanguage::ja}));
}
