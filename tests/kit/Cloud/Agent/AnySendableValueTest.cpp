/*
 * Pins down the value type that carries JSON data: conversion from and to Json, lenient readers,
 * equality, and the coded form. Conversion keeps the plain JSON shape, while the coded form wraps
 * each value in an object whose key names its kind, with the payload under "_0". Readers answer
 * with an empty optional when a value has no sensible reading, whereas decoding and encoding
 * throw.
 */
#include "kit/Cloud/Agent/AnySendableValue.h"
#include "kit/Cloud/Agent/TanuAgentCodingError.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace tanu::kit;
using tanu::platform::Json;
using V = AnySendableValue;

TEST(AnySendableValueTest, FromFoundationKeepsNumbersAndBooleansApart)
{
    EXPECT_EQ(V::fromFoundation(Json("a")), V::string("a"));
    EXPECT_EQ(V::fromFoundation(Json(true)), V::boolean(true));
    EXPECT_EQ(V::fromFoundation(Json(3)), V::number(3));
    EXPECT_EQ(V::fromFoundation(Json(2.5)), V::number(2.5));
    // JSON 0 and 1 stay numbers.
    auto parsed = V::fromFoundation(Json::parse(R"({"n":1,"z":0,"b":false,"list":[3,"x"],"nothing":null})"));
    ASSERT_TRUE(parsed.objectPayload());
    const auto& object = *parsed.objectPayload();
    EXPECT_EQ(object.at("n"), V::number(1));
    // A number made from JSON 1 reads as an integer but not as a boolean, so the two kinds cannot
    // be mixed up later.
    EXPECT_EQ(object.at("n").intValue(), 1);
    EXPECT_FALSE(object.at("n").boolValue());
    EXPECT_EQ(object.at("z"), V::number(0));
    EXPECT_EQ(object.at("b"), V::boolean(false));
    EXPECT_EQ(object.at("list"), V::array({V::number(3), V::string("x")}));
    EXPECT_TRUE(object.at("nothing").isNull());
    // Numbers are held as doubles. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it
    // becomes 2^53.
    EXPECT_EQ(V::fromFoundation(Json(9007199254740993LL)), V::number(9007199254740992.0));
    EXPECT_EQ(V::null().toFoundation(), Json());
    // The stored 3.0 is written back as 3, without a fraction.
    EXPECT_EQ(V::object({{"k", V::array({V::number(3)})}}).toFoundation().dump(), R"({"k":[3]})");
}

TEST(AnySendableValueTest, Readers)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct StringRow {
        V value;
        std::optional<std::string> text;
    };
    // Whole numbers print without a fraction and negative zero loses its sign. 2^63 still prints
    // as plain digits although it is one past the largest int64, while 1e20 uses an exponent.
    // Null, arrays and objects have no text.
    for (const auto& row : std::vector<StringRow>{{V::number(3.0), "3"},
                                                  {V::number(-0.0), "0"},
                                                  {V::number(2.5), "2.5"},
                                                  {V::number(0.1), "0.1"},
                                                  {V::number(1e20), "1e+20"},
                                                  {V::number(-9223372036854775808.0), "-9223372036854775808"},
                                                  {V::number(9223372036854775808.0), "9223372036854775808"},
                                                  {V::number(1.5e300), "1.5e+300"},
                                                  {V::boolean(false), "false"},
                                                  {V::string("x"), "x"},
                                                  {V::null(), std::nullopt},
                                                  {V::array({}), std::nullopt},
                                                  {V::object({}), std::nullopt}})
        EXPECT_EQ(row.value.stringValue(), row.text) << row.text.value_or("none");

    // These words are accepted in different letter cases.
    for (const char* yes : {"true", "TRUE", "1", "Yes"})
        EXPECT_EQ(V::string(yes).boolValue(), true) << yes;
    // Other text, even empty, reads as false rather than as no answer.
    for (const char* no : {"no", "", "2"})
        EXPECT_EQ(V::string(no).boolValue(), false) << no;
    // A number gives no boolean, not even 1, although the text "1" does.
    EXPECT_EQ(V::number(1).boolValue(), std::nullopt);
    EXPECT_EQ(V::boolean(true).boolValue(), true);

    struct IntRow {
        V value;
        std::optional<std::int64_t> number;
    };
    // Text must be a whole decimal integer with at most an ASCII sign: blanks, fractions,
    // exponents and the Unicode minus are refused. Both int64 limits are accepted, and one past
    // the upper limit gives nothing. Numbers are cut toward zero instead, so -3.9 gives -3.
    // Infinity, NaN and 2^63 have no int64 value and must be caught before the conversion.
    for (const auto& row : std::vector<IntRow>{{V::string("+42"), 42},
                                               {V::string("007"), 7},
                                               {V::string("-0"), 0},
                                               {V::string("-9223372036854775808"), INT64_MIN},
                                               {V::string("9223372036854775807"), INT64_MAX},
                                               {V::string("9223372036854775808"), std::nullopt},
                                               {V::string("4.0"), std::nullopt},
                                               {V::string("1e3"), std::nullopt},
                                               {V::string(" 1"), std::nullopt},
                                               {V::string("1 "), std::nullopt},
                                               {V::string("-"), std::nullopt},
                                               {V::string(""), std::nullopt},
                                               {V::string("\u22121"), std::nullopt},
                                               {V::number(3.9), 3},
                                               {V::number(-3.9), -3},
                                               {V::number(9223372036854775808.0), std::nullopt},
                                               {V::number(inf), std::nullopt},
                                               {V::number(std::nan("")), std::nullopt},
                                               {V::boolean(true), std::nullopt}})
        EXPECT_EQ(row.value.intValue(), row.number) << row.value.stringValue().value_or("?");
}

TEST(AnySendableValueTest, EqualityByValueWithCanonicalText)
{
    // Equality follows floating-point rules: NaN differs from itself, and both zeros are equal.
    EXPECT_NE(V::number(std::nan("")), V::number(std::nan("")));
    EXPECT_EQ(V::number(0.0), V::number(-0.0));
    // The order of keys does not matter in an object, but the order of items does in an array.
    EXPECT_EQ(V::object({{"a", V::number(1)}, {"b", V::number(2)}}),
              V::object({{"b", V::number(2)}, {"a", V::number(1)}}));
    EXPECT_NE(V::array({V::number(1), V::number(2)}), V::array({V::number(2), V::number(1)}));
    EXPECT_NE(V::string("1"), V::number(1));
    // "é" precomposed and decomposed, in values and in keys.
    EXPECT_EQ(V::string("caf\u00e9"), V::string("cafe\u0301"));
    EXPECT_EQ(V::object({{"caf\u00e9", V::null()}}), V::object({{"cafe\u0301", V::null()}}));
}

TEST(AnySendableValueTest, CodedForm)
{
    // Null has no payload, so its key holds an empty object without "_0".
    EXPECT_EQ(V::null().encoded().dump(), R"({"null":{}})");
    EXPECT_EQ(V::array({V::number(1)}).encoded().dump(), R"({"array":{"_0":[{"number":{"_0":1}}]}})");
    auto value = V::object({{"s", V::string("t")}, {"list", V::array({V::boolean(true), V::null(), V::number(-2.5)})}});
    // Goes through text rather than comparing Json values, so the written form itself is shown to
    // be readable.
    EXPECT_EQ(V::decode(Json::parse(value.encoded().dump())), value);
    // Unknown keys are passed over, both beside the kind and beside "_0". Two known kinds in one
    // object are refused, as the table below shows.
    EXPECT_EQ(V::decode(Json::parse(R"({"string":{"_0":"x","extra":1},"other":2})")), V::string("x"));
    EXPECT_EQ(V::decode(Json::parse(R"({"null":{"x":1}})")), V::null());
    EXPECT_EQ(V::decode(Json::parse(R"({"number":{"_0":4}})")), V::number(4));

    struct Bad {
        const char* text;
        TanuAgentCodingError::Case errorCase;
        const char* description;
    };
    // Rows with a null description check the error kind alone. The nested row shows that a bad
    // item inside an array reaches the caller with its own kind of error: the number 1 is not
    // taken as a boolean.
    for (const auto& bad : std::vector<Bad>{
             {"{}", TanuAgentCodingError::Case::typeMismatch, "Invalid number of keys found, expected one."},
             {R"({"string":{"_0":"a"},"number":{"_0":1}})", TanuAgentCodingError::Case::typeMismatch,
              "Invalid number of keys found, expected one."},
             {R"({"string":{}})", TanuAgentCodingError::Case::keyNotFound, "No value associated with key \"_0\"."},
             {R"({"number":{"_0":"1"}})", TanuAgentCodingError::Case::typeMismatch, nullptr},
             {R"({"array":{"_0":[{"bool":{"_0":1}}]}})", TanuAgentCodingError::Case::typeMismatch, nullptr},
             {"[1]", TanuAgentCodingError::Case::typeMismatch, nullptr}}) {
        // The error's kind and text are both needed, so it is caught by hand; reaching the line
        // after decode is a failure.
        try {
            V::decode(Json::parse(bad.text));
            ADD_FAILURE() << bad.text;
        } catch (const TanuAgentCodingError& error) {
            EXPECT_EQ(error.errorCase(), bad.errorCase) << bad.text;
            // Comparing a string with a null pointer is undefined, so the check has to come first.
            if (bad.description) {
                EXPECT_EQ(error.description(), bad.description) << bad.text;
            }
        }
    }
    // The coder refuses what JSON cannot hold.
    EXPECT_THROW(V::number(std::numeric_limits<double>::infinity()).encoded(), tanu::platform::JsonError);
    // The refusal must also come from inside a container, not just from a value at the top.
    EXPECT_THROW(V::array({V::number(std::nan(""))}).encoded(), tanu::platform::JsonError);
}
