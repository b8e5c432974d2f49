/*
 * Converts glow roles to and from their names and JSON, and picks a role's colour from an
 * atmosphere palette. One name table serves both directions, so writing and reading cannot drift
 * apart.
 */
#include "kit/Design/TanuGlowColorRole.h"

#include "kit/Utilities/TanuRawValue.h"

#include "kit/Design/TanuRawValueCoding.h"

namespace tanu::kit {

namespace {
// Must keep the enum's declaration order, because rawValue uses the enum value as the index:
// secondaryBloom is 1 and reads the second name.
constexpr std::array<std::string_view, 4> names{"primaryBloom", "secondaryBloom", "ambientLift", "abyssShadow"};
}

const std::array<TanuGlowColorRole, 4>& allGlowColorRoles()
{
    using R = TanuGlowColorRole;
    static const std::array<R, 4> all{R::primaryBloom, R::secondaryBloom, R::ambientLift, R::abyssShadow};
    return all;
}

std::string_view rawValue(TanuGlowColorRole role)
{
    return names.at(static_cast<size_t>(role));
}

std::optional<TanuGlowColorRole> glowColorRoleFromRawValue(std::string_view raw)
{
    return caseWithRawValueIn<TanuGlowColorRole>(names, raw);
}

uint32_t hex(TanuGlowColorRole role, const TanuAtmospherePalette& palette)
{
    switch (role) {
    case TanuGlowColorRole::primaryBloom:
        return palette.primaryBloomHex;
    case TanuGlowColorRole::secondaryBloom:
        return palette.secondaryBloomHex;
    case TanuGlowColorRole::ambientLift:
        return palette.ambientLiftHex;
    case TanuGlowColorRole::abyssShadow:
        // Leaves the switch so that abyssShadow uses the final return, which also covers a value
        // outside the four cases.
        break;
    }
    return palette.abyssHex;
}

platform::Json toJson(TanuGlowColorRole value)
{
    return rawValue(value);
}

TanuGlowColorRole glowColorRoleFromJson(const platform::Json& json)
{
    return decodeRawValue<TanuGlowColorRole>(json, glowColorRoleFromRawValue, "TanuGlowColorRole");
}

} // namespace tanu::kit
