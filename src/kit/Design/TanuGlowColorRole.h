#pragma once

#include "kit/Design/TanuAtmospherePalette.h"

#include "platform/json/Json.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tanu::kit {

// Which atmosphere colour a glow lobe glows in.
enum class TanuGlowColorRole { primaryBloom, secondaryBloom, ambientLift, abyssShadow };

const std::array<TanuGlowColorRole, 4>& allGlowColorRoles();
std::string_view rawValue(TanuGlowColorRole role);
std::optional<TanuGlowColorRole> glowColorRoleFromRawValue(std::string_view raw);
// The raw value as a JSON string; decoding throws platform::JsonError for any other value.
platform::Json toJson(TanuGlowColorRole value);
TanuGlowColorRole glowColorRoleFromJson(const platform::Json& json);

// The role's 24-bit colour in an atmosphere palette.
uint32_t hex(TanuGlowColorRole role, const TanuAtmospherePalette& palette);

} // namespace tanu::kit
