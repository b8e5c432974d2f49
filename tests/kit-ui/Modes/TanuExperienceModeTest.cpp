/*
 * Checks how experience modes step through a list of available modes, how they are fitted to such
 * a list, and how they convert to text, JSON, titles and symbols. The table gives next and clamped
 * the same inputs, because they differ when the mode is not in the list.
 */
#include "kit-ui/Modes/TanuExperienceMode.h"

#include <gtest/gtest.h>

using tanu::kit::ui::TanuExperienceMode;
using tanu::kit::ui::TanuExperienceModes;
using M = TanuExperienceMode;

TEST(TanuExperienceModeTest, NextAndClamped)
{
    // Named locals, because the table rows below keep pointers to these lists.
    const std::vector<M> none, two{M::easy, M::pro}, three{M::easy, M::pro, M::ultra}, proOnly{M::pro},
        easyOnly{M::easy}, upper{M::pro, M::ultra};
    // next wraps at the end and starts at the first entry for a mode the list lacks, while clamped
    // falls back to a lower available mode. For ultra with {easy, pro}, next gives easy and
    // clamped gives pro. With nothing lower, as for easy with {pro, ultra}, clamped gives pro. An
    // empty list clamps to easy.
    const struct {
        M from;
        const std::vector<M>* list;
        M next, clamped;
    } cases[] = {
        {M::easy, &none, M::pro, M::easy},   {M::pro, &none, M::easy, M::easy},
        {M::ultra, &none, M::easy, M::easy}, {M::easy, &three, M::pro, M::easy},
        {M::pro, &three, M::ultra, M::pro},  {M::ultra, &three, M::easy, M::ultra},
        {M::pro, &proOnly, M::pro, M::pro},  {M::ultra, &proOnly, M::pro, M::pro},
        {M::ultra, &two, M::easy, M::pro},   {M::ultra, &easyOnly, M::easy, M::easy},
        {M::easy, &upper, M::pro, M::pro},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TanuExperienceModes::next(c.from, *c.list), c.next) << TanuExperienceModes::rawValue(c.from);
        EXPECT_EQ(TanuExperienceModes::clamped(c.from, *c.list), c.clamped) << TanuExperienceModes::rawValue(c.from);
    }
}

TEST(TanuExperienceModeTest, CodingTitlesAndSymbols)
{
    EXPECT_EQ(TanuExperienceModes::fromJson(tanu::platform::Json(std::string("pro"))), M::pro);
    // Matching is exact, including case. The same bad text gives an empty optional from
    // fromRawValue but an exception from fromJson.
    for (const char* bad : {"Pro", "ULTRA", "", "expert"}) {
        EXPECT_FALSE(TanuExperienceModes::fromRawValue(bad).has_value()) << bad;
        EXPECT_THROW(TanuExperienceModes::fromJson(tanu::platform::Json(std::string(bad))), tanu::platform::JsonError);
    }
    EXPECT_THROW(TanuExperienceModes::fromJson(tanu::platform::Json(3.0)), tanu::platform::JsonError);
    EXPECT_EQ(TanuExperienceModes::toJson(M::ultra).asString(), "ultra");
    EXPECT_EQ(TanuExperienceModes::title(M::easy, tanu::kit::TanuLanguage::tr), "Kolay");
    EXPECT_EQ(TanuExperienceModes::title(M::easy, tanu::kit::TanuLanguage::en), "Easy");
    EXPECT_EQ(TanuExperienceModes::symbolName(M::ultra), "flame.fill");
    EXPECT_TRUE(TanuExperienceModes::isAtLeastPro(M::ultra));
    EXPECT_FALSE(TanuExperienceModes::isAtLeastPro(M::easy));
    EXPECT_EQ(TanuExperienceModes::threeTier().size(), 3u);
}
