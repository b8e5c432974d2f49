/*
 * Keeps the colours and default atmosphere of the product palettes in one constant table and
 * answers lookups from it. The accessors go through row, which uses the enum value as an index, so
 * the enum and the table must keep the same order. Reading a name back works over the list of
 * palettes instead, and the JSON functions build on the two name conversions.
 */
#include "kit/Design/TanuProductPalette.h"

#include "kit/Utilities/TanuRawValue.h"

#include "kit/Design/TanuRawValueCoding.h"

namespace tanu::kit {

namespace {

// The data of one palette. ground and rgb hold the same three stops in two forms, so change them
// together: deepViolet's first red is 0x46, or 70, and 70 / 255 rounds to 0.275.
struct PaletteRow {
    TanuProductPalette palette;
    std::string_view name;
    uint32_t accent;
    std::array<uint32_t, 3> ground;
    std::array<TanuRgbStop, 3> rgb;
    TanuAtmospherePalette atmosphere;
    TanuBackgroundAtmosphere defaultAtmosphere;
};

using A = TanuBackgroundAtmosphere;
using P = TanuProductPalette;

// Rows must follow the enum's declaration order, since a row is found by position and not by its
// palette field. deepAmber is 2 and takes the third row; swapping two rows would silently swap the
// colours of two palettes.
const std::array<PaletteRow, 9> rows{{
    {P::deepViolet,
     "deepViolet",
     0xA98BFF,
     {0x462A7D, 0x311F59, 0x1D133B},
     {{{0.275, 0.165, 0.49}, {0.192, 0.122, 0.349}, {0.114, 0.075, 0.231}}},
     {0x0B061C, 0x160D33, 0x6E1FA0, 0x531D94, 0x933CC4},
     A::sidebarBloom},
    {P::deepCrimson,
     "deepCrimson",
     0xFF6B9D,
     {0x7A2248, 0x4A1634, 0x240D1D},
     {{{0.478, 0.133, 0.282}, {0.29, 0.086, 0.204}, {0.141, 0.051, 0.114}}},
     {0x14050D, 0x240A19, 0x961A52, 0x7A164B, 0xC4336E},
     A::sidebarBloom},
    {P::deepAmber,
     "deepAmber",
     0xFFA95C,
     {0x783C1E, 0x4A2515, 0x24130C},
     {{{0.471, 0.235, 0.118}, {0.29, 0.145, 0.082}, {0.141, 0.075, 0.047}}},
     {0x140A06, 0x24120B, 0x994216, 0x7D3212, 0xC76428},
     A::horizonDrift},
    {P::deepEmerald,
     "deepEmerald",
     0x47E6C1,
     {0x156256, 0x103F3D, 0x0B2124},
     {{{0.082, 0.384, 0.337}, {0.063, 0.247, 0.239}, {0.043, 0.129, 0.141}}},
     {0x041213, 0x072021, 0x11856F, 0x0D6F6A, 0x1FA68B},
     A::auroraCanopy},
    {P::deepCobalt,
     "deepCobalt",
     0x5CC4FF,
     {0x1D4E89, 0x16335E, 0x0D1C38},
     {{{0.114, 0.306, 0.537}, {0.086, 0.2, 0.369}, {0.051, 0.11, 0.22}}},
     {0x040C1C, 0x0A1836, 0x1A5FC9, 0x154FA8, 0x3686E8},
     A::cornerSanctuary},
    {P::deepIndigo,
     "deepIndigo",
     0x7CA4FF,
     {0x24347A, 0x182356, 0x0D1433},
     {{{0.141, 0.204, 0.478}, {0.094, 0.137, 0.337}, {0.051, 0.078, 0.2}}},
     {0x06081E, 0x0E133B, 0x3442C2, 0x2C34A6, 0x596AE3},
     A::stageSpotlight},
    {P::deepAbyss,
     "deepAbyss",
     0x66D9EF,
     {0x1F4A5C, 0x153445, 0x0C1F2B},
     {{{0.122, 0.29, 0.361}, {0.082, 0.204, 0.271}, {0.047, 0.122, 0.169}}},
     {0x040E15, 0x091D2B, 0x166A87, 0x125475, 0x2E8FAD},
     A::horizonDrift},
    {P::deepCoral,
     "deepCoral",
     0xF472D0,
     {0x6E1F63, 0x471645, 0x240B26},
     {{{0.431, 0.122, 0.388}, {0.278, 0.086, 0.271}, {0.141, 0.043, 0.149}}},
     {0x130614, 0x220B26, 0x941E7A, 0x7D1B6E, 0xC742A4},
     A::stageSpotlight},
    {P::deepCyan,
     "deepCyan",
     0x38E8FF,
     {0x0D5668, 0x0B3A4A, 0x07202B},
     {{{0.051, 0.337, 0.408}, {0.043, 0.227, 0.29}, {0.027, 0.125, 0.169}}},
     {0x030F17, 0x071F2E, 0x0D7D99, 0x0B6882, 0x26A8C4},
     A::auroraCanopy},
}};

// The reference points into the constant table, so callers may keep it. at() throws
// std::out_of_range for a value cast from outside the enum.
const PaletteRow& row(TanuProductPalette palette)
{
    return rows.at(static_cast<size_t>(palette));
}

} // namespace

const std::array<TanuProductPalette, 9>& allProductPalettes()
{
    // A new palette needs an entry here as well as in the enum and the table, because
    // productPaletteFromRawValue is given this list to look through.
    static const std::array<TanuProductPalette, 9> all{P::deepViolet,  P::deepCrimson, P::deepAmber,
                                                       P::deepEmerald, P::deepCobalt,  P::deepIndigo,
                                                       P::deepAbyss,   P::deepCoral,   P::deepCyan};
    return all;
}

std::string_view rawValue(TanuProductPalette palette)
{
    return row(palette).name;
}

std::optional<TanuProductPalette> productPaletteFromRawValue(std::string_view raw)
{
    return caseWithRawValue(allProductPalettes(), raw);
}

TanuColor accentColor(TanuProductPalette palette)
{
    return colorFromHex(row(palette).accent, 1);
}

TanuGroundStops groundStops(TanuProductPalette palette)
{
    const auto& g = row(palette).ground;
    // The table runs from top left to bottom right, the field order of TanuGroundStops: for
    // deepViolet 0x462A7D is the top left and 0x1D133B the bottom right. The alpha of 1 makes each
    // stop opaque.
    return {colorFromHex(g[0], 1), colorFromHex(g[1], 1), colorFromHex(g[2], 1)};
}

const std::array<TanuRgbStop, 3>& rgbStops(TanuProductPalette palette)
{
    // Hands out the stored, rounded fractions; computing them from the hex values would give
    // slightly different numbers, such as 0.2745 for 0.275.
    return row(palette).rgb;
}

TanuAtmospherePalette atmospherePalette(TanuProductPalette palette)
{
    return row(palette).atmosphere;
}

TanuBackgroundAtmosphere defaultAtmosphere(TanuProductPalette palette)
{
    return row(palette).defaultAtmosphere;
}

platform::Json toJson(TanuProductPalette value)
{
    return rawValue(value);
}

TanuProductPalette productPaletteFromJson(const platform::Json& json)
{
    return decodeRawValue<TanuProductPalette>(json, productPaletteFromRawValue, "TanuProductPalette");
}

} // namespace tanu::kit
