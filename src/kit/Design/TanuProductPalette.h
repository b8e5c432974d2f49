#pragma once

#include "kit/Design/TanuAtmospherePalette.h"
#include "kit/Design/TanuBackgroundAtmosphere.h"
#include "kit/Design/TanuColor.h"

#include "platform/json/Json.h"

#include <array>
#include <optional>
#include <string_view>

namespace tanu::kit {

// The nine product palettes; a program picks one for all its views.
enum class TanuProductPalette {
    deepViolet,
    deepCrimson,
    deepAmber,
    deepEmerald,
    deepCobalt,
    deepIndigo,
    deepAbyss,
    deepCoral,
    deepCyan
};

// The three stops of a product's dark window ground, top left to bottom right.
struct TanuGroundStops {
    TanuColor topLeft;
    TanuColor middle;
    TanuColor bottomRight;
};

// One ground stop as stored component fractions (rounded to three decimals).
struct TanuRgbStop {
    double r = 0;
    double g = 0;
    double b = 0;
    friend bool operator==(const TanuRgbStop&, const TanuRgbStop&) = default;
};

const std::array<TanuProductPalette, 9>& allProductPalettes();

std::string_view rawValue(TanuProductPalette palette);
// Exact, case-sensitive match of the case name.
std::optional<TanuProductPalette> productPaletteFromRawValue(std::string_view raw);
// The raw value as a JSON string; decoding throws platform::JsonError for any other value.
platform::Json toJson(TanuProductPalette value);
TanuProductPalette productPaletteFromJson(const platform::Json& json);

TanuColor accentColor(TanuProductPalette palette);
TanuGroundStops groundStops(TanuProductPalette palette);
const std::array<TanuRgbStop, 3>& rgbStops(TanuProductPalette palette);
TanuAtmospherePalette atmospherePalette(TanuProductPalette palette);
TanuBackgroundAtmosphere defaultAtmosphere(TanuProductPalette palette);

} // namespace tanu::kit
