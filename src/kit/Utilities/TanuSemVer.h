#pragma once

#include "kit/Utilities/TanuVersionBumpKind.h"
#include "platform/json/Json.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::kit {

// A three-part semantic version MAJOR.MINOR.PATCH, ordered part by part.
struct TanuSemVer {
    std::int64_t major = 0;
    std::int64_t minor = 0;
    std::int64_t patch = 0;

    // Negative parts are raised to 0.
    TanuSemVer(std::int64_t majorPart, std::int64_t minorPart, std::int64_t patchPart);

    // Parts exactly as given, for decoded values (no raising to 0).
    static TanuSemVer unchecked(std::int64_t majorPart, std::int64_t minorPart, std::int64_t patchPart);

    // "1.2.3", " v1.2.3\n", "V01.002.3"; nothing for anything else (two or four
    // parts, empty parts, pre-release suffixes, negative parts).
    static std::optional<TanuSemVer> parsing(std::string_view text);
    // As parsing(), throwing TanuSemVerError::invalidFormat with the text as passed.
    static TanuSemVer parse(std::string_view text);

    // The next version for a step of this kind (build leaves it unchanged).
    // A part already at the 64-bit maximum stays there.
    TanuSemVer bumped(TanuVersionBumpKind kind) const;

    // Permits exactly one step of the requested kind; throws TanuSemVerError otherwise.
    static void validateTransition(const TanuSemVer& from, const TanuSemVer& to, TanuVersionBumpKind kind);

    std::string description() const;

    // {"major":1,"minor":2,"patch":3}
    platform::Json toJson() const;
    // All three keys required as integers; the numbers are kept as they are
    // (negative ones included). Nothing for any other shape.
    static std::optional<TanuSemVer> fromJson(const platform::Json& json);

    friend bool operator==(const TanuSemVer&, const TanuSemVer&) = default;
    friend std::strong_ordering operator<=>(const TanuSemVer&, const TanuSemVer&) = default;

  private:
    TanuSemVer() = default;
};

} // namespace tanu::kit
