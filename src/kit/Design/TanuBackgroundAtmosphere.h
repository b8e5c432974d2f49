#pragma once

#include "platform/json/Json.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tanu::kit {

enum class TanuProductPalette;

// The arrangement of base canvas and glow lobes of a window background.
enum class TanuBackgroundAtmosphere {
    automatic,
    sidebarBloom,
    auroraCanopy,
    horizonDrift,
    cornerSanctuary,
    stageSpotlight
};

const std::array<TanuBackgroundAtmosphere, 6>& allBackgroundAtmospheres();
// The five atmospheres other than `automatic`, in declaration order.
const std::array<TanuBackgroundAtmosphere, 5>& concreteBackgroundAtmospheres();

std::string_view rawValue(TanuBackgroundAtmosphere atmosphere);
std::optional<TanuBackgroundAtmosphere> backgroundAtmosphereFromRawValue(std::string_view raw);
// The raw value as a JSON string; decoding throws platform::JsonError for any other value.
platform::Json toJson(TanuBackgroundAtmosphere value);
TanuBackgroundAtmosphere backgroundAtmosphereFromJson(const platform::Json& json);

// The atmosphere actually shown, never `automatic`: an explicit atmosphere as
// given; for `automatic`, the maker's own bundle identifiers ("com.tanuforge."
// or "dev.tanuforge.", after trimming and lower-casing) get a stable choice by
// hash, anything else the palette's default atmosphere.
TanuBackgroundAtmosphere resolved(TanuBackgroundAtmosphere atmosphere, TanuProductPalette palette,
                                  std::optional<std::string_view> bundleIdentifier);

// 64-bit FNV-1a over the UTF-8 bytes of `text`.
uint64_t fnv1a64(std::string_view text);

} // namespace tanu::kit
