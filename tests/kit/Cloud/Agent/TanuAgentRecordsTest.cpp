/*
 * Checks that agent tool definitions, calls, results, step records and chat messages compare by
 * value and survive being written as JSON and read back. Steps are coded first and then nested in
 * a message, so the message round trip depends on the step's form. Altered copies of the coded
 * objects then show which deviations a decoder tolerates and which it answers with a coding error.
 */
#include "kit/Cloud/Agent/TanuAgentRecords.h"
#include "kit/Cloud/Agent/TanuAgentCodingError.h"

#include <gtest/gtest.h>

using namespace tanu::kit;
using tanu::platform::Json;
using tanu::platform::Uuid;
using V = AnySendableValue;

namespace {
// Changes the 26 ASCII capitals and leaves other bytes alone, which is enough for the hex digits
// and hyphens of a UUID.
std::string unicode_lower(std::string text)
{
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
} // namespace

TEST(TanuAgentRecordsTest, ToolDefinitionInTheProvidersForm)
{
    // An empty description and empty parameters are still written out, as "" and {}, so the
    // dictionary has the same keys for every tool.
    TanuAgentToolDefinition empty{"look", "", {}};
    EXPECT_EQ(empty.toOpenAIDictionary().dump(),
              R"({"function":{"description":"","name":"look","parameters":{}},"type":"function"})");
    TanuAgentToolDefinition schema{"open", "Opens", {{"limit", V::number(5)}, {"extra", V::null()}}};
    EXPECT_EQ(
        schema.toOpenAIDictionary().dump({.sortKeys = true}),
        R"({"function":{"description":"Opens","name":"open","parameters":{"extra":null,"limit":5}},"type":"function"})");
    EXPECT_EQ(schema.toOpenAIDictionary(), schema.toOpenAIDictionary());
}

TEST(TanuAgentRecordsTest, EqualityOfCallsAndResults)
{
    // The two argument lists differ only in order, so equality has to go by key and value.
    TanuAgentToolCall a{"1", "t", {{"x", V::number(1)}, {"y", V::string("s")}}};
    TanuAgentToolCall b{"1", "t", {{"y", V::string("s")}, {"x", V::number(1)}}};
    EXPECT_EQ(a, b);
    b.arguments["x"] = V::number(2);
    EXPECT_NE(a, b);
    EXPECT_NE((TanuAgentToolResult{true, "o", false}), (TanuAgentToolResult{true, "o", true}));
}

TEST(TanuAgentRecordsTest, CodedStepsAndMessages)
{
    auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1735689600123));
    TanuAgentStepRecord step{Uuid::random(), "click", "click(target=@e1)", true, when};
    auto coded = step.encoded();
    // Timestamps are coded as seconds since 2001-01-01 UTC: 1735689600.123 minus 978307200 gives
    // 757382400.123.
    EXPECT_NEAR(coded.find("timestamp")->asDouble(), 757382400.123, 1e-6);
    EXPECT_EQ(TanuAgentStepRecord::decode(Json::parse(coded.dump())), step);

    TanuAgentChatMessage message(Uuid::random(), TanuAgentChatMessage::Role::assistant, "hi", {step, step}, false,
                                 when);
    auto text = message.encoded().dump();
    EXPECT_NE(text.find(R"("role":"assistant")"), std::string::npos);
    auto back = TanuAgentChatMessage::decode(Json::parse(text));
    EXPECT_EQ(back, message);
    ASSERT_EQ(back.steps.size(), 2u);
    back.text = "changed";
    EXPECT_NE(back, message);

    // Real clock times, whatever their sub-microsecond digits.
    for (int i = 0; i < 1000; ++i) {
        // A raw clock reading can be finer than the coded double, so now() has to return a time
        // that comes back exactly equal.
        TanuAgentStepRecord now{Uuid::random(), "read", "read()", true, TanuAgentStepRecord::now()};
        ASSERT_EQ(TanuAgentStepRecord::decode(Json::parse(now.encoded().dump())), now) << i;
    }

    // Unknown keys are ignored, whereas a missing required key raises keyNotFound.
    auto extra = coded;
    extra.set("more", 1);
    EXPECT_EQ(TanuAgentStepRecord::decode(extra), step);
    auto missing = coded;
    missing.erase("summary");
    try {
        TanuAgentStepRecord::decode(missing);
        ADD_FAILURE();
    } catch (const TanuAgentCodingError& error) {
        EXPECT_EQ(error.errorCase(), TanuAgentCodingError::Case::keyNotFound);
    }
    // Role names match exactly, so a capital letter is refused just like an unknown role.
    for (const char* role : {"Assistant", "system"}) {
        auto bad = message.encoded();
        bad.set("role", role);
        try {
            TanuAgentChatMessage::decode(bad);
            ADD_FAILURE() << role;
        } catch (const TanuAgentCodingError& error) {
            EXPECT_EQ(error.errorCase(), TanuAgentCodingError::Case::dataCorrupted) << role;
        }
    }
    // The id is compared as a UUID and not as text, so lower-case digits name the same message.
    auto lower = message.encoded();
    lower.set("id", unicode_lower(message.id().uuidString()));
    EXPECT_EQ(TanuAgentChatMessage::decode(lower).id(), message.id());
    EXPECT_EQ(TanuAgentChatMessage::roleFromRawValue("user"), TanuAgentChatMessage::Role::user);
    EXPECT_FALSE(TanuAgentChatMessage::roleFromRawValue(""));
}
