/*
 * Turns version text into three-part values, steps them, and checks that one version follows
 * another by a single step. Text goes through parsing(), which gives nothing on bad input; parse()
 * wraps it and throws instead. validateTransition() asks bumped() for the one target it accepts
 * and, when that is missed, sorts the failure into one of three errors. Values built by the public
 * constructor have no negative parts, while those read from JSON may keep theirs.
 */
#include "kit/Utilities/TanuSemVer.h"

#include "kit/Utilities/TanuSemVerError.h"
#include "platform/unicode/Unicode.h"

#include <charconv>
#include <fmt/format.h>
#include <limits>

namespace tanu::kit {

namespace {

constexpr std::int64_t maxPart = std::numeric_limits<std::int64_t>::max();

std::int64_t incremented(std::int64_t value)
{
    // Stops at the maximum, because overflow of a signed integer is undefined behaviour.
    return value == maxPart ? value : value + 1;
}

// The standard integer conversion: an optional single sign, then ASCII digits only.
std::optional<std::int64_t> parseInteger(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    // Read as unsigned, so that the magnitude of the lowest 64-bit value, one more than maxPart,
    // still fits.
    std::uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (negative) {
        if (magnitude > static_cast<std::uint64_t>(maxPart) + 1)
            return std::nullopt;
        // Each step stays in range this way: for magnitude 9223372036854775808 the cast gives
        // maxPart, the negation -maxPart, and the final - 1 the 64-bit minimum. Negating the
        // magnitude directly would not fit.
        return magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1;
    }
    if (magnitude > static_cast<std::uint64_t>(maxPart))
        return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

// The difference to - from without overflow, for comparing against small gaps.
__int128 gap(std::int64_t to, std::int64_t from)
{
    // Widened before the subtraction, since the distance from a negative decoded part to a large
    // one may not fit in 64 bits.
    return static_cast<__int128>(to) - from;
}

} // namespace

TanuSemVer::TanuSemVer(std::int64_t majorPart, std::int64_t minorPart, std::int64_t patchPart)
    : major(majorPart < 0 ? 0 : majorPart), minor(minorPart < 0 ? 0 : minorPart), patch(patchPart < 0 ? 0 : patchPart)
{
}

TanuSemVer TanuSemVer::unchecked(std::int64_t majorPart, std::int64_t minorPart, std::int64_t patchPart)
{
    TanuSemVer version;
    version.major = majorPart;
    version.minor = minorPart;
    version.patch = patchPart;
    return version;
}

std::optional<TanuSemVer> TanuSemVer::parsing(std::string_view input)
{
    // The trimmed copy must outlive `text` and the pieces, which are views into it.
    const std::string trimmed = platform::unicode::trimmed(input);
    std::string_view text = trimmed;
    if (!text.empty() && (text.front() == 'v' || text.front() == 'V'))
        text.remove_prefix(1);

    std::int64_t parts[3];
    for (int index = 0; index < 3; ++index) {
        std::size_t dot = text.find('.');
        if ((index < 2) != (dot != std::string_view::npos))
            return std::nullopt; // exactly three pieces
        std::string_view piece = text.substr(0, dot);
        auto value = parseInteger(piece);
        if (!value || *value < 0)
            return std::nullopt;
        parts[index] = *value;
        text = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    }
    return TanuSemVer(parts[0], parts[1], parts[2]);
}

TanuSemVer TanuSemVer::parse(std::string_view text)
{
    if (auto version = parsing(text))
        return *version;
    throw TanuSemVerError::invalidFormat(std::string(text));
}

TanuSemVer TanuSemVer::bumped(TanuVersionBumpKind kind) const
{
    switch (kind) {
    case TanuVersionBumpKind::build:
        return TanuSemVer(major, minor, patch);
    case TanuVersionBumpKind::patch:
        return TanuSemVer(major, minor, incremented(patch));
    case TanuVersionBumpKind::minor:
        // Raising a part resets the ones below it, so 1.2.3 becomes 1.3.0.
        return TanuSemVer(major, incremented(minor), 0);
    case TanuVersionBumpKind::major:
        return TanuSemVer(incremented(major), 0, 0);
    }
    return *this;
}

void TanuSemVer::validateTransition(const TanuSemVer& from, const TanuSemVer& to, TanuVersionBumpKind kind)
{
    // Checked first, so that below this point the first differing part is known to have grown.
    if (to < from)
        throw TanuSemVerError::downgradeNotAllowed(from.description(), to.description());
    if (to == from.bumped(kind))
        return;
    // A gap counts only while the higher parts are equal. From 1.2.3, going to 1.4.0 is a jump
    // (minor gap 2), while 2.7.0 has a major gap of 1 and ends as an unexpected bump kind.
    if (gap(to.major, from.major) >= 2 || (to.major == from.major && gap(to.minor, from.minor) >= 2) ||
        (to.major == from.major && to.minor == from.minor && gap(to.patch, from.patch) >= 2))
        throw TanuSemVerError::multiStepJumpBlocked(from.description(), to.description());
    throw TanuSemVerError::unexpectedBumpKind(kind, from.description(), to.description());
}

std::string TanuSemVer::description() const
{
    return fmt::format("{}.{}.{}", major, minor, patch);
}

platform::Json TanuSemVer::toJson() const
{
    return platform::Json(platform::Json::Object{
        {"major", platform::Json(major)}, {"minor", platform::Json(minor)}, {"patch", platform::Json(patch)}});
}

std::optional<TanuSemVer> TanuSemVer::fromJson(const platform::Json& json)
{
    std::int64_t parts[3];
    const char* keys[] = {"major", "minor", "patch"};
    for (int i = 0; i < 3; ++i) {
        const platform::Json* value = json.find(keys[i]);
        if (!value || !value->isNumber())
            return std::nullopt;
        // A number that asInt() refuses makes the whole value undecodable; the error does not
        // reach the caller.
        try {
            parts[i] = value->asInt();
        } catch (const platform::JsonError&) {
            return std::nullopt;
        }
    }
    // The public constructor would raise negative parts to 0 and so change the decoded value.
    return unchecked(parts[0], parts[1], parts[2]);
}

} // namespace tanu::kit
