/*
 * Checks JSON building, writing, parsing and comparison. Expected output is spelled out in full,
 * so key order, spacing and escaping are part of what is fixed. Malformed text, values JSON cannot
 * represent and access as the wrong type must all raise JsonError.
 */
#include "platform/json/Json.h"

#include <gtest/gtest.h>

using tanu::platform::Json;
using tanu::platform::JsonError;
using tanu::platform::JsonWriteOptions;

TEST(Json, WritesTheCompactSortedFormWithEscapedSlashes)
{
    Json j = Json::object();
    j.set("summary", "Merged 2 files into /tmp/out.pdf");
    j.set("ok", true);
    j.set("count", 3);
    j.set("name", "Çıktı — ünïcode \"q\"\n\t\\");
    Json item = Json::object();
    item.set("b", 1.5);
    item.set("a", nullptr);
    j.set("items", Json::Array{item});
    EXPECT_EQ(j.dump(), R"({"count":3,"items":[{"a":null,"b":1.5}],"name":"Çıktı — ünïcode \"q\"\n\t\\",)"
                        R"("ok":true,"summary":"Merged 2 files into \/tmp\/out.pdf"})");
}

TEST(Json, KeepsInsertionOrderUnlessSortingAndPrettyPrints)
{
    Json j = Json::object();
    j.set("z", 1);
    j.set("a", Json::Array{1, 2});
    // With all three options off, z keeps its place before a; with them on, the keys are sorted
    // and the output is indented by two spaces.
    EXPECT_EQ(j.dump({false, false, false}), R"({"z":1,"a":[1,2]})");
    EXPECT_EQ(j.dump({true, true, true}), "{\n  \"a\" : [\n    1,\n    2\n  ],\n  \"z\" : 1\n}");
    EXPECT_EQ(Json::object().dump({true, true, true}), "{}");
}

TEST(Json, EscapesControlCharactersAndRejectsWhatJsonCannotHold)
{
    EXPECT_EQ(Json(std::string("\x01\x1f", 2)).dump(), R"("\u0001\u001f")");
    // The byte 0xFF cannot occur in UTF-8, and infinity has no JSON number form.
    EXPECT_THROW(Json(std::string("\xff")).dump(), JsonError);
    EXPECT_THROW(Json(std::numeric_limits<double>::infinity()).dump(), JsonError);
    EXPECT_EQ(Json(1e-05).dump(), "1e-05");
    // The minimum is written as a subtraction because 9223372036854775808 does not fit a long long
    // literal.
    EXPECT_EQ(Json(-9223372036854775807LL - 1).dump(), "-9223372036854775808");
    EXPECT_EQ(Json(std::vector<int>(3).size()).dump(), "3");
    // This is 2^64 - 1, above the signed 64-bit maximum, so it does not count as an integer.
    EXPECT_FALSE(Json(18446744073709551615ull).isInteger());
}

TEST(Json, ParsesValuesAndReportsMalformedText)
{
    auto j = Json::parse(R"({"a":[1,2.5,"x\/y",true,null],"big":18446744073709551615,"u":"\u00e7"})");
    ASSERT_TRUE(j.isObject());
    EXPECT_EQ(j.asObject().front().first, "a");
    EXPECT_EQ(j["a"].asArray()[0].asInt(), 1);
    EXPECT_DOUBLE_EQ(j["a"].asArray()[1].asDouble(), 2.5);
    EXPECT_EQ(j["a"].asArray()[2].asString(), "x/y");
    EXPECT_TRUE(j["a"].asArray()[4].isNull());
    EXPECT_FALSE(j["big"].isInteger());
    EXPECT_EQ(*j.stringMember("u"), "ç");
    // A member of another type gives a null pointer here, whereas asString throws.
    EXPECT_EQ(j.stringMember("a"), nullptr);
    EXPECT_THROW(j["a"].asString(), JsonError);
    for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "\"\xff\"", "nul"})
        EXPECT_THROW(Json::parse(bad), JsonError) << bad;
    // Nesting this deep must end in a JsonError rather than exhaust the stack.
    EXPECT_THROW(Json::parse(std::string(100000, '[')), JsonError);
}

TEST(Json, EqualityIgnoresMemberOrderAndNumberForm)
{
    // Besides the swapped members, 2 and 2.0 must compare equal.
    EXPECT_EQ(Json::parse(R"({"a":1,"b":[2]})"), Json::parse(R"({"b":[2.0],"a":1})"));
    EXPECT_FALSE(Json::parse(R"({"a":1})") == Json::parse(R"({"a":2})"));
}
