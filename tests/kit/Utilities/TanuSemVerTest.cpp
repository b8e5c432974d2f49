/*
 * Checks parsing, ordering, bumping, transition rules and JSON coding of three-part versions, with
 * the errors they raise. Short helpers turn literals into versions and thrown transition errors
 * into optional values, so that tables can state the expected outcome. Two ways of building a
 * version matter throughout: the normal constructor raises negative parts to zero, while the
 * unchecked one keeps them, as JSON decoding does.
 */
#include "kit/Utilities/TanuSemVer.h"
#include "kit/Utilities/TanuSemVerError.h"

#include <gtest/gtest.h>
#include <limits>

using tanu::kit::TanuSemVer;
using tanu::kit::TanuSemVerError;
using Kind = tanu::kit::TanuVersionBumpKind;

namespace {
// Throws on malformed text, so it is meant for valid literals only.
TanuSemVer v(const char* text)
{
    return TanuSemVer::parse(text);
}

// Gives the error by value, or nothing when the step is permitted. Both versions are parsed inside
// the try block, so a malformed literal would also come back as an error and not escape.
std::optional<TanuSemVerError> transitionError(const char* from, const char* to, Kind kind)
{
    try {
        TanuSemVer::validateTransition(v(from), v(to), kind);
    } catch (const TanuSemVerError& error) {
        return error;
    }
    return std::nullopt;
}
} // namespace

TEST(TanuSemVerTest, ParsingAcceptsOnlyThreeNonNegativeIntegers)
{
    // White space is trimmed at the ends only, including the no-break space U+00A0 and the line
    // separator U+2028. One leading v or V is dropped, and leading zeros vanish. A part may carry
    // one sign if its value is not negative, so "-0" passes and "-3" fails. 9223372036854775807 is
    // the 64-bit maximum; one more is refused, not wrapped.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {" v1.2.3\n", "1.2.3"},
        {"\u00a01.2.3\u2028", "1.2.3"},
        {"V1.2.3", "1.2.3"},
        {"01.002.3", "1.2.3"},
        {"+1.2.3", "1.2.3"},
        {"1.2.-0", "1.2.0"},
        {"9223372036854775807.0.0", "9223372036854775807.0.0"},
        {"vv1.2.3", std::nullopt},
        {"1.2", std::nullopt},
        {"1.2.3.4", std::nullopt},
        {"1..3", std::nullopt},
        {"1.2.", std::nullopt},
        {"1.2.3-beta", std::nullopt},
        {"1.2.-3", std::nullopt},
        {"1.2. 3", std::nullopt},
        {"1.2.++3", std::nullopt},
        {"9223372036854775808.0.0", std::nullopt},
        {"", std::nullopt},
        {"v", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        auto parsed = TanuSemVer::parsing(text);
        EXPECT_EQ(parsed ? std::optional(parsed->description()) : std::nullopt, expected) << '"' << text << '"';
    }
}

TEST(TanuSemVerTest, ParseErrorCarriesTheUntrimmedInput)
{
    try {
        TanuSemVer::parse("  ");
        // Without this, a parse that did not throw would pass unnoticed.
        FAIL() << "blank text parsed";
    } catch (const TanuSemVerError& error) {
        EXPECT_EQ(error, TanuSemVerError::invalidFormat("  "));
        EXPECT_EQ(error.errorDescription(), "Invalid SemVer 2.0.0 string: '  ' (expected MAJOR.MINOR.PATCH).");
    }
}

TEST(TanuSemVerTest, ConstructionOrderingAndBumps)
{
    EXPECT_EQ(TanuSemVer(-1, 2, -3).description(), "0.2.0");
    EXPECT_EQ(TanuSemVer::unchecked(-1, 2, -3).description(), "-1.2.-3");
    EXPECT_LT(v("1.2.3"), v("1.3.0"));
    EXPECT_LT(v("1.9.9"), v("2.0.0"));
    EXPECT_GE(v("1.2.3"), v("1.2.3"));
    EXPECT_EQ(v("1.2.3").bumped(Kind::patch), v("1.2.4"));
    EXPECT_EQ(v("1.2.3").bumped(Kind::minor), v("1.3.0"));
    EXPECT_EQ(v("1.2.3").bumped(Kind::major), v("2.0.0"));
    // A build bump leaves all three parts alone.
    EXPECT_EQ(v("1.2.3").bumped(Kind::build), v("1.2.3"));
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    // A part at the maximum stays there instead of overflowing. The major bump still resets the
    // lower parts, so the patch drops from max to 0.
    EXPECT_EQ(TanuSemVer(max, 0, max).bumped(Kind::patch), TanuSemVer(max, 0, max));
    EXPECT_EQ(TanuSemVer(max, 0, max).bumped(Kind::major), TanuSemVer(max, 0, 0));
}

TEST(TanuSemVerTest, TransitionsPermitExactlyOneStepOfTheRequestedKind)
{
    using Case = TanuSemVerError::Case;
    struct Row {
        const char* from;
        const char* to;
        Kind kind;
        std::optional<Case> error;
    };
    // A downgrade is reported whatever kind was asked for, even build. A step must also reset the
    // lower parts: 2.0.1 is no major bump of 1.2.3. Going two steps in the requested part, as from
    // 1.2.3 to 1.2.5, is a jump, while one step in another part is a wrong kind. For build, the
    // same version passes.
    const Row rows[] = {
        {"1.2.3", "1.2.4", Kind::patch, std::nullopt},
        {"1.2.3", "1.3.0", Kind::minor, std::nullopt},
        {"1.2.3", "2.0.0", Kind::major, std::nullopt},
        {"1.2.3", "1.2.3", Kind::build, std::nullopt},
        {"1.2.3", "1.2.2", Kind::patch, Case::downgradeNotAllowed},
        {"1.2.3", "1.2.2", Kind::build, Case::downgradeNotAllowed},
        {"1.2.3", "1.2.4", Kind::minor, Case::unexpectedBumpKind},
        {"1.2.3", "1.2.3", Kind::patch, Case::unexpectedBumpKind},
        {"1.2.3", "2.0.1", Kind::major, Case::unexpectedBumpKind},
        {"1.2.3", "1.3.1", Kind::minor, Case::unexpectedBumpKind},
        {"1.2.3", "1.2.5", Kind::patch, Case::multiStepJumpBlocked},
        {"1.2.3", "1.4.0", Kind::minor, Case::multiStepJumpBlocked},
        {"1.2.3", "3.0.0", Kind::major, Case::multiStepJumpBlocked},
        {"1.2.3", "3.0.0", Kind::build, Case::multiStepJumpBlocked},
    };
    for (const auto& row : rows) {
        auto error = transitionError(row.from, row.to, row.kind);
        EXPECT_EQ(error ? std::optional(error->errorCase()) : std::nullopt, row.error)
            << row.from << " -> " << row.to << " " << rawValue(row.kind);
    }
    // Decoded negative parts: differences beyond 64 bits do not trap.
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    // The majors lie 2 * max apart, which does not fit in 64 bits; the call must still end in the
    // typed error.
    EXPECT_THROW(TanuSemVer::validateTransition(TanuSemVer::unchecked(-max, 0, 0), TanuSemVer(max, 0, 0), Kind::major),
                 TanuSemVerError);
}

TEST(TanuSemVerTest, ErrorTexts)
{
    // The optional is dereferenced unchecked, so each pair used here has to be one that fails.
    EXPECT_EQ(transitionError("1.2.3", "1.2.2", Kind::patch)->errorDescription(),
              "Version downgrade blocked: 1.2.3 -> 1.2.2.");
    EXPECT_EQ(transitionError("1.2.3", "1.2.5", Kind::patch)->errorDescription(),
              "Multi-step version jump blocked by Tanuforge policy: 1.2.3 -> 1.2.5. Only +1 increments are permitted.");
    auto kind = transitionError("1.2.3", "1.2.4", Kind::minor);
    EXPECT_EQ(kind->errorDescription(), "Transition 1.2.3 -> 1.2.4 does not match requested 'minor' bump.");
    EXPECT_EQ(*kind, TanuSemVerError::unexpectedBumpKind(Kind::minor, "1.2.3", "1.2.4"));
    // Equality covers the requested kind too, not just the case and the two versions.
    EXPECT_FALSE(*kind == TanuSemVerError::unexpectedBumpKind(Kind::patch, "1.2.3", "1.2.4"));
}

TEST(TanuSemVerTest, CodedAsAnObjectOfThreeIntegers)
{
    using tanu::platform::Json;
    EXPECT_EQ(TanuSemVer(1, 2, 3).toJson().dump(), R"({"major":1,"minor":2,"patch":3})");
    // Members may come in any order, and -3 is kept, so a decoded version can hold parts that
    // parsing would refuse.
    EXPECT_EQ(TanuSemVer::fromJson(Json::parse(R"({"patch":-3,"major":1,"minor":2})")),
              TanuSemVer::unchecked(1, 2, -3));
    // A missing member, a string, a fraction and an array each give an empty result, not an
    // exception.
    for (const char* bad : {R"({"major":1,"minor":2})", R"({"major":1,"minor":2,"patch":"3"})",
                            R"({"major":1,"minor":2,"patch":3.5})", "[1,2,3]"})
        EXPECT_EQ(TanuSemVer::fromJson(Json::parse(bad)), std::nullopt) << bad;
}
