/*
 * Checks how typed reads from a JSON object succeed or fail, and how the fault is described.
 * Tables pair a read with the expected error kind and the path to the offending value, and faultOf
 * turns the thrown error into a value that can be compared. The decoding rules are given to the
 * outer decoder, and the nested cases show that records inside lists follow them too.
 */
#include "platform/json/JsonDecoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using tanu::platform::Json;
using tanu::platform::JsonDecodeError;
using tanu::platform::JsonDecodeRules;
using tanu::platform::JsonObjectDecoder;
using Kind = JsonDecodeError::Kind;

namespace {

// The fault a read throws, or none when it reads.
template <class Read> std::optional<Kind> faultOf(Read read, std::string* path = nullptr)
{
    try {
        read();
    } catch (const JsonDecodeError& error) {
        if (path)
            *path = error.path();
        return error.kind();
    }
    return std::nullopt;
}

} // namespace

TEST(JsonObjectDecoderTest, IntegersFollowTheRulesOfTheRecord)
{
    const JsonDecodeRules lenient{};
    const JsonDecodeRules integral{.integersWithFraction = false};
    struct Case {
        const char* literal;
        JsonDecodeRules rules;
        std::optional<std::int64_t> wide; // what integer() reads
        std::optional<Kind> wideFault;
        std::optional<Kind> narrowFault; // what integer32() throws
    };
    // The rules decide both acceptance and the kind of fault: 12.0 reads as 12 when lenient but is
    // a wrong type when strict, and 12.5 is an invalid value or a wrong type. The large numbers
    // sit on or just past the 32-bit and 64-bit limits; 1e19 exceeds the 64-bit maximum of about
    // 9.22e18.
    const Case cases[] = {
        {"12", lenient, 12, {}, {}},
        {"12", integral, 12, {}, {}},
        {"12.0", lenient, 12, {}, {}},
        {"12.0", integral, {}, Kind::wrongType, Kind::wrongType},
        {"12.5", lenient, {}, Kind::invalidValue, Kind::invalidValue},
        {"12.5", integral, {}, Kind::wrongType, Kind::wrongType},
        {"-2147483648", integral, -2147483648LL, {}, {}},
        {"2147483647", integral, 2147483647, {}, {}},
        {"2147483648", integral, 2147483648LL, {}, Kind::invalidValue},
        {"-2147483649", lenient, -2147483649LL, {}, Kind::invalidValue},
        {"9223372036854775807", integral, INT64_MAX, {}, Kind::invalidValue},
        {"1e19", lenient, {}, Kind::invalidValue, Kind::invalidValue},
        {"\"12\"", lenient, {}, Kind::wrongType, Kind::wrongType},
        {"true", lenient, {}, Kind::wrongType, Kind::wrongType},
    };
    for (const auto& c : cases) {
        // The literal is spliced into the text, giving for example {"n":12.0}, so the parser sees
        // the fraction exactly as written.
        const Json json = Json::parse(std::string(R"({"n":)") + c.literal + "}");
        const JsonObjectDecoder decoder(json, c.rules);
        std::string path;
        EXPECT_EQ(faultOf([&] { decoder.integer("n"); }, &path), c.wideFault) << c.literal;
        if (c.wide) {
            EXPECT_EQ(decoder.integer("n"), *c.wide) << c.literal;
        } else {
            EXPECT_EQ(path, "n") << c.literal;
        }
        EXPECT_EQ(faultOf([&] { decoder.integer32("n"); }), c.narrowFault) << c.literal;
        if (!c.narrowFault) {
            // Rows without a narrow fault must therefore supply the wide value, which is also the
            // expected 32-bit result.
            EXPECT_EQ(decoder.integer32("n"), *c.wide) << c.literal;
        }
    }
}

TEST(JsonObjectDecoderTest, FaultsNameTheMemberAndNestedRecordsKeepTheRules)
{
    // Here pids[1] is one past the 32-bit maximum and rows[1].n is written with a fraction, so
    // both lists fail at their second element, index 1.
    const Json json = Json::parse(R"({"pids":[7,2147483648],"rows":[{"n":1},{"n":2.0}],"gone":null,"box":{"w":3}})");
    const JsonObjectDecoder integral(json, JsonDecodeRules{.integersWithFraction = false});
    const JsonObjectDecoder lenient(json);
    // The row reader sets no rules of its own; whatever strictness it shows comes from the decoder
    // it is handed.
    auto row = [](const JsonObjectDecoder& r) { return r.integer("n"); };

    struct Case {
        const char* name;
        std::function<void()> read;
        Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {"32-bit list element", [&] { integral.integers32("pids"); }, Kind::invalidValue, "pids[1]"},
        {"strict nested list", [&] { integral.records("rows", row); }, Kind::wrongType, "rows[1].n"},
        {"strict optional list", [&] { integral.optionalRecords("rows", row); }, Kind::wrongType, "rows[1].n"},
        {"null required", [&] { lenient.integer("gone"); }, Kind::nullValue, "gone"},
        {"missing required", [&] { lenient.string("absent"); }, Kind::missingKey, "absent"},
        {"missing in a record", [&] { lenient.record("box", [](const JsonObjectDecoder& b) { return b.real("h"); }); },
         Kind::missingKey, "box.h"},
        {"not a list", [&] { lenient.optionalRecords("box", row); }, Kind::wrongType, "box"},
    };
    for (const auto& c : cases) {
        std::string path;
        EXPECT_EQ(faultOf(c.read, &path), c.kind) << c.name;
        EXPECT_EQ(path, c.path) << c.name;
    }

    // The same rows that fail under the strict rules read here, with 2.0 becoming 2.
    EXPECT_EQ(lenient.records("rows", row), (std::vector<std::int64_t>{1, 2}));
    // Null and absent both count as no value for optional reads, whereas a present value of the
    // wrong type is still a fault, as the "not a list" case shows.
    EXPECT_EQ(lenient.optionalRecords("gone", row), std::nullopt);
    EXPECT_EQ(lenient.optionalRecords("absent", row), std::nullopt);
    EXPECT_EQ(lenient.optionalInteger32("gone"), std::nullopt);
}
