/*
 * Pins how app identities map to positions and raw names, and how a free-form name is turned back
 * into an identity. The first test walks the whole table and sends each raw value through both
 * lookups: fromRawValue wants the exact spelling, while resolve is forgiving. The second feeds
 * resolve with bundle identifiers, spaced or hyphenated titles, older names and near misses.
 */
#include "kit/Design/TanuAppIdentity.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tanu::kit {
namespace {

TEST(TanuAppIdentity, CasesAndRawValues)
{
    const auto& all = TanuAppIdentity::allCases();
    ASSERT_EQ(all.size(), 91u);
    EXPECT_EQ(all[42], TanuAppIdentity::tanuPDF);
    EXPECT_EQ(TanuAppIdentity(TanuAppIdentity::tanuPDF).rawValue(), "tanupdf");
    EXPECT_EQ(TanuAppIdentity::duvaDuzoviz, TanuAppIdentity::quillscope);
    EXPECT_EQ(TanuAppIdentity(TanuAppIdentity::quillscope).position(), 59);

    std::set<std::string_view> seen;
    for (int i = 0; i < 91; ++i) {
        const TanuAppIdentity app = all[i];
        EXPECT_EQ(app.position(), i);
        const std::string_view raw = app.rawValue();
        EXPECT_TRUE(seen.insert(raw).second) << raw;
        // Raw values must be plain lower-case ASCII letters, because resolve folds case and drops
        // spaces and hyphens before it compares; a raw value holding such characters could not be
        // found again.
        for (char c : raw)
            EXPECT_TRUE(c >= 'a' && c <= 'z') << raw;
        EXPECT_EQ(TanuAppIdentity::fromRawValue(raw), app);
        EXPECT_EQ(TanuAppIdentity::resolve(raw), app) << raw; // no alias hides a raw value
    }
    EXPECT_FALSE(TanuAppIdentity::fromRawValue("TanuPDF"));
}

TEST(TanuAppIdentity, ResolveNames)
{
    const std::optional<TanuAppIdentity> pdf = TanuAppIdentity::tanuPDF;
    // The text after the last dot is what counts, once trailing dots are gone: "TanuPDF.app" is
    // looked up as "app" and fails, while "com.tanuforge.TanuPDF.." still yields "tanupdf".
    const std::pair<const char*, std::optional<TanuAppIdentity>> cases[] = {
        {"com.tanuforge.TanuPDF", pdf},
        {"TanuPDF", pdf},
        {"tAnUpDf", pdf},
        {"Tanu PDF", pdf},
        {"tanu-pdf", pdf},
        {"tanu_p.d.f", std::nullopt}, // the last piece is "f"
        {"TanuPDF.", pdf},
        {"com.tanuforge.TanuPDF..", pdf},
        {"TanuPDF.app", std::nullopt},
        {"", std::nullopt},
        {"...", std::nullopt},
        {"tanupdfé", std::nullopt},
        {"TANUPDF\u0130", std::nullopt}, // dotted capital I lower-cases to i + combining dot, a mark that stays
        {"taпupdf", std::nullopt},       // Cyrillic letter
        {"dev.tanuforge.DuvaDuzoviz", TanuAppIdentity::quillscope},
        {"Tanu Todo", TanuAppIdentity::tanuTask},
        {"tanutasks", TanuAppIdentity::tanuTask},
        {"com.tanuforge.tanu-notes", TanuAppIdentity::noteWeave},
        {"TANU POMODORO", TanuAppIdentity::tanuFocus},
        {"quillscope", TanuAppIdentity::quillscope},
        {"Tanu VPN 2", std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(TanuAppIdentity::resolve(name), expected) << name;
}

} // namespace
} // namespace tanu::kit
