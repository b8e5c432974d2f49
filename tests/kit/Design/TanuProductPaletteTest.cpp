/*
 * Covers the colour palettes: their stored names, their JSON form, the colours derived from hex
 * values and the atmosphere each one prefers. Names have to survive a round trip unchanged, since
 * the JSON form is the bare raw value as a string. The JSON test extends the same contract to the
 * identity, atmosphere, motion and glow role types.
 */
#include "kit/Design/TanuProductPalette.h"
#include "kit/Design/TanuAppIdentity.h"
#include "kit/Design/TanuBackgroundMotion.h"
#include "kit/Design/TanuGlassTokens.h"
#include "kit/Design/TanuGlowColorRole.h"

#include <gtest/gtest.h>

namespace tanu::kit {
namespace {

TEST(TanuProductPalette, RawValuesMatchExactly)
{
    for (auto palette : allProductPalettes())
        EXPECT_EQ(productPaletteFromRawValue(rawValue(palette)), palette);
    EXPECT_EQ(productPaletteFromRawValue("deepAmber"), TanuProductPalette::deepAmber);
    // Nothing is trimmed or case-folded here, unlike TanuAppIdentity::resolve.
    for (const char* wrong : {"DeepAmber", "deepamber", "", "deepAmber "})
        EXPECT_FALSE(productPaletteFromRawValue(wrong)) << wrong;
    EXPECT_EQ(rawValue(TanuProductPalette::deepCyan), "deepCyan");
}

TEST(TanuProductPalette, CodedAsTheRawValue)
{
    EXPECT_EQ(toJson(TanuProductPalette::deepCyan).dump(), "\"deepCyan\"");
    EXPECT_EQ(productPaletteFromJson(platform::Json::parse("\"deepAmber\"")), TanuProductPalette::deepAmber);
    // Unknown names and values that are not strings throw instead of falling back to a default, so
    // code that loads stored settings has to handle JsonError.
    for (const char* text : {"\"DeepAmber\"", "\"\"", "3", "null", "[\"deepAmber\"]"})
        EXPECT_THROW(productPaletteFromJson(platform::Json::parse(text)), platform::JsonError) << text;
    // The other raw-valued design types code the same way.
    EXPECT_EQ(TanuAppIdentity::fromJson(TanuAppIdentity(TanuAppIdentity::tanuPDF).toJson()), TanuAppIdentity::tanuPDF);
    EXPECT_THROW(TanuAppIdentity::fromJson(platform::Json("TanuPDF")), platform::JsonError);
    EXPECT_EQ(backgroundAtmosphereFromJson(toJson(TanuBackgroundAtmosphere::horizonDrift)),
              TanuBackgroundAtmosphere::horizonDrift);
    EXPECT_EQ(toJson(TanuBackgroundMotion::static_).dump(), "\"static\"");
    EXPECT_EQ(glowColorRoleFromJson(platform::Json("ambientLift")), TanuGlowColorRole::ambientLift);
    EXPECT_THROW(backgroundMotionFromJson(platform::Json("Static")), platform::JsonError);
}

TEST(TanuProductPalette, ColoursComeFromTheirHexValues)
{
    const auto violet = groundStops(TanuProductPalette::deepViolet);
    // The channels are exact divisions by 255, so comparing doubles for equality works as long as
    // both sides divide the same integers.
    EXPECT_EQ(violet.topLeft, (TanuColor{70 / 255.0, 42 / 255.0, 125 / 255.0, 1}));
    EXPECT_EQ(violet.bottomRight, colorFromHex(0x1D133B, 1));
    // The stored fractions are rounded, not the exact /255 values.
    EXPECT_EQ(rgbStops(TanuProductPalette::deepViolet)[0], (TanuRgbStop{0.275, 0.165, 0.49}));
    EXPECT_EQ(rgbStops(TanuProductPalette::deepCyan)[2], (TanuRgbStop{0.027, 0.125, 0.169}));

    EXPECT_EQ(accentColor(TanuProductPalette::deepViolet), TanuGlassTokens::accentViolet);
    EXPECT_EQ(accentColor(TanuProductPalette::deepCyan), TanuGlassTokens::accentCyan);
    EXPECT_EQ(accentColor(TanuProductPalette::deepAmber), (TanuColor{1, 169 / 255.0, 92 / 255.0, 1}));
    EXPECT_EQ(TanuGlassTokens::textSecondary, (TanuColor{1, 1, 1, 0.72}));
    EXPECT_EQ(TanuGlassTokens::danger, colorFromHex(0xFF647C, 1));

    // Bits above the low 24 are masked off, so alpha comes from the second argument alone.
    EXPECT_EQ(colorFromHex(0xFFA95C, 0.3), colorFromHex(0x7FFFA95C, 0.3)); // the top byte is ignored
    EXPECT_EQ(colorFromHex(0xA98BFF, 0.3).a, 0.3);

    const auto amber = atmospherePalette(TanuProductPalette::deepAmber);
    EXPECT_EQ(amber, (TanuAtmospherePalette{0x140A06, 0x24120B, 0x994216, 0x7D3212, 0xC76428}));
    EXPECT_EQ(amber.primaryBloom(), colorFromHex(0x994216, 1));
    auto other = amber;
    // Changes the last of the five hex values by one, to show that equality reaches the final
    // field.
    other.ambientLiftHex += 1;
    EXPECT_NE(amber, other);
}

TEST(TanuProductPalette, DefaultAtmospheres)
{
    using A = TanuBackgroundAtmosphere;
    using P = TanuProductPalette;
    // These defaults are what an automatic atmosphere falls back to when the bundle identifier
    // does not decide, so a change here also changes the expectations for resolved().
    const std::pair<P, A> expected[] = {
        {P::deepViolet, A::sidebarBloom},  {P::deepCrimson, A::sidebarBloom},   {P::deepAmber, A::horizonDrift},
        {P::deepEmerald, A::auroraCanopy}, {P::deepCobalt, A::cornerSanctuary}, {P::deepIndigo, A::stageSpotlight},
        {P::deepAbyss, A::horizonDrift},   {P::deepCoral, A::stageSpotlight},   {P::deepCyan, A::auroraCanopy},
    };
    for (auto [palette, atmosphere] : expected)
        EXPECT_EQ(defaultAtmosphere(palette), atmosphere) << rawValue(palette);
}

} // namespace
} // namespace tanu::kit
