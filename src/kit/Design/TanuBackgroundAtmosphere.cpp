/*
 * Names the background atmospheres, converts them to and from text and JSON, and turns `automatic`
 * into a concrete choice. resolved() hashes the maker's own bundle identifiers to pick from the
 * concrete list, and leaves other programs to their palette's default. The pick depends on the
 * identifier alone, so it is the same on each launch without being stored.
 */
#include "kit/Design/TanuBackgroundAtmosphere.h"

#include "kit/Utilities/TanuRawValue.h"

#include "kit/Design/TanuProductPalette.h"
#include "kit/Design/TanuRawValueCoding.h"
#include "platform/unicode/Unicode.h"

namespace tanu::kit {

namespace {

using A = TanuBackgroundAtmosphere;

// In enum order, because rawValue() uses the enum value as the index; at() throws for a value
// outside the table.
constexpr std::array<std::string_view, 6> names{"automatic",    "sidebarBloom",    "auroraCanopy",
                                                "horizonDrift", "cornerSanctuary", "stageSpotlight"};

} // namespace

const std::array<TanuBackgroundAtmosphere, 6>& allBackgroundAtmospheres()
{
    static const std::array<A, 6> all{A::automatic,    A::sidebarBloom,    A::auroraCanopy,
                                      A::horizonDrift, A::cornerSanctuary, A::stageSpotlight};
    return all;
}

const std::array<TanuBackgroundAtmosphere, 5>& concreteBackgroundAtmospheres()
{
    // The order and length decide what resolved() picks for a given hash, so a change here can
    // give existing products another background.
    static const std::array<A, 5> concrete{A::sidebarBloom, A::auroraCanopy, A::horizonDrift, A::cornerSanctuary,
                                           A::stageSpotlight};
    return concrete;
}

std::string_view rawValue(TanuBackgroundAtmosphere atmosphere)
{
    return names.at(static_cast<size_t>(atmosphere));
}

std::optional<TanuBackgroundAtmosphere> backgroundAtmosphereFromRawValue(std::string_view raw)
{
    return caseWithRawValueIn<A>(names, raw);
}

TanuBackgroundAtmosphere resolved(TanuBackgroundAtmosphere atmosphere, TanuProductPalette palette,
                                  std::optional<std::string_view> bundleIdentifier)
{
    if (atmosphere != A::automatic)
        return atmosphere;
    if (bundleIdentifier) {
        namespace unicode = platform::unicode;
        // The hash is taken from this cleaned text, so case and surrounding spaces don't alter the
        // pick.
        const std::string key = unicode::lowercased(unicode::trimmed(*bundleIdentifier));
        if (key.starts_with("com.tanuforge.") || key.starts_with("dev.tanuforge.")) {
            const auto& concrete = concreteBackgroundAtmospheres();
            // The whole identifier is hashed, prefix included, so the "com." and "dev." forms of
            // one name can differ. The remainder is 0–4, a valid index.
            return concrete[fnv1a64(key) % concrete.size()];
        }
    }
    return defaultAtmosphere(palette);
}

uint64_t fnv1a64(std::string_view text)
{
    uint64_t hash = 0xcbf29ce484222325ULL;
    // Reading bytes as unsigned keeps values from 0x80 up from being sign-extended into the hash.
    // The multiplication wraps modulo 2^64, as the algorithm expects.
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

platform::Json toJson(TanuBackgroundAtmosphere value)
{
    return rawValue(value);
}

TanuBackgroundAtmosphere backgroundAtmosphereFromJson(const platform::Json& json)
{
    return decodeRawValue<TanuBackgroundAtmosphere>(json, backgroundAtmosphereFromRawValue, "TanuBackgroundAtmosphere");
}

} // namespace tanu::kit
