#pragma once

#include "platform/json/Json.h"

#include <array>
#include <optional>
#include <string_view>

namespace tanu::kit {

// Whether the background's lobes drift and breathe (`oceanDrift`) or hold still.
enum class TanuBackgroundMotion { oceanDrift, static_ };

const std::array<TanuBackgroundMotion, 2>& allBackgroundMotions();
// "oceanDrift" and "static".
std::string_view rawValue(TanuBackgroundMotion motion);
std::optional<TanuBackgroundMotion> backgroundMotionFromRawValue(std::string_view raw);
// The raw value as a JSON string; decoding throws platform::JsonError for any other value.
platform::Json toJson(TanuBackgroundMotion value);
TanuBackgroundMotion backgroundMotionFromJson(const platform::Json& json);

} // namespace tanu::kit
