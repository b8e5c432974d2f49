/*
 * Drives the chat engine against a loopback HTTP server that replays scripted replies and records
 * what it receives, so both the requests sent and the results parsed can be checked. The builders
 * at the top make the account, config, message, tool and reply values. A test queues replies in
 * the order its turns will use them, so adding or moving a turn shifts the later ones. Request
 * counts show whether a turn stopped before the network or was retried. The last three tests call
 * static helpers of the engine and need no server.
 */
#include "kit/Cloud/Agent/TanuAgentChatEngine.h"
#include "kit/Cloud/AI/TanuAIClientError.h"
#include "kit/Localization/TanuText.h"
#include "platform/http/HttpError.h"

#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

using namespace tanu::kit;
using tanu::platform::HttpError;
using tanu::platform::HttpErrorKind;
using tanu::platform::Json;
using tanu::test::LoopbackHttpServer;
using tanu::test::ScriptedReply;
using V = AnySendableValue;

namespace {

// Both parts are callbacks: the first yields the saved token, or nothing, and the second the text
// that the credits provider's request carries in its X-Tanuvox-App header.
TanuAIAccountAccess account(std::optional<std::string> token)
{
    return {[token] { return token; }, [] { return std::string("AgentHost/2.0 Linux"); }};
}

TanuAIConfig configFor(TanuAIProvider provider, const LoopbackHttpServer& server)
{
    return TanuAIConfig::make(provider, server.url("/v1/chat/completions"), "model-x");
}

// The content goes through Json so quotes and newlines are escaped, but toolCalls is pasted in as
// it stands and must already be a valid JSON array.
std::string choiceReply(const std::string& content, const std::string& toolCalls = "")
{
    std::string message = R"({"role":"assistant","content":)" + Json(content).dump();
    if (!toolCalls.empty())
        message += R"(,"tool_calls":)" + toolCalls;
    // The message is left open until here: the closing run ends the message, the choice, the
    // choices array and the body in that order.
    return R"({"choices":[{"message":)" + message + "}}]}";
}

Json::Array oneUserMessage()
{
    Json user = Json::object();
    user.set("role", "user");
    user.set("content", "hi");
    return {user};
}

Json::Array oneTool()
{
    return {TanuAgentToolDefinition{"click", "Clicks", {{"type", V::string("object")}}}.toOpenAIDictionary()};
}

ScriptedReply reply(int status, std::string body)
{
    ScriptedReply scripted;
    scripted.status = status;
    scripted.body = std::move(body);
    return scripted;
}

// Turns a thrown client error into its case so it can be compared. Exceptions of other types pass
// through to the test.
template <class F> TanuAIClientError::Case clientErrorOf(F&& f)
{
    try {
        f();
    } catch (const TanuAIClientError& error) {
        return error.errorCase();
    }
    // The value returned below is only a filler, and it could equal the expected case, so the
    // failure recorded here is what makes the test fail when nothing was thrown.
    ADD_FAILURE() << "no TanuAIClientError";
    return TanuAIClientError::Case::emptyResponse;
}

} // namespace

TEST(TanuAgentChatEngineTest, CredentialsAndRequestPerProvider)
{
    LoopbackHttpServer server;
    TanuAgentChatEngine withToken(account("saved-account-token"), [](const TanuAIBillingBalance&) {});
    TanuAgentChatEngine noToken(account(std::nullopt));

    // An unusable endpoint fails first, even without a key.
    auto bad = TanuAIConfig::make(TanuAIProvider::openAI, "not a url", "m");
    EXPECT_EQ(clientErrorOf([&] { noToken.sendSingleTurn(oneUserMessage(), {}, bad, std::nullopt, true); }),
              TanuAIClientError::Case::invalidEndpoint);
    EXPECT_EQ(clientErrorOf([&] {
                  // A key made only of whitespace counts as no key.
                  noToken.sendSingleTurn(oneUserMessage(), {}, configFor(TanuAIProvider::openAI, server), " \n ", true);
              }),
              TanuAIClientError::Case::missingAPIKey);
    EXPECT_EQ(clientErrorOf([&] {
                  // With the credits provider an empty key falls back on the account token, and
                  // this account has none.
                  noToken.sendSingleTurn(oneUserMessage(), {}, configFor(TanuAIProvider::tanuforgeCredits, server), "",
                                         true);
              }),
              TanuAIClientError::Case::missingAPIKey);
    // The account token never goes to another host, nor over plain http.
    for (const char* endpoint : {"http://api.tanuforge.com/v1/chat/completions", "https://example.org/v1/chat"}) {
        // This engine does hold a token, so missingAPIKey here means the token was withheld
        // because of the endpoint, not that it was absent.
        auto elsewhere = TanuAIConfig::make(TanuAIProvider::tanuforgeCredits, endpoint, "m");
        EXPECT_EQ(clientErrorOf([&] { withToken.sendSingleTurn(oneUserMessage(), {}, elsewhere, std::nullopt, true); }),
                  TanuAIClientError::Case::missingAPIKey)
            << endpoint;
    }
    // Every failure above was raised before anything was sent.
    EXPECT_EQ(server.requestCount(), 0u);

    server.script({reply(200, choiceReply("a")), reply(200, choiceReply("b")), reply(200, choiceReply("c")),
                   reply(200, choiceReply("d"))});
    // The key is trimmed before use: "  sk-1  " goes out as "Bearer sk-1", and a typed key wins
    // over the saved account token.
    withToken.sendSingleTurn(oneUserMessage(), oneTool(), configFor(TanuAIProvider::openAI, server), "  sk-1  ", true);
    // A blank key with the credits provider selects the account token, which the loopback server
    // is allowed to receive.
    withToken.sendSingleTurn(oneUserMessage(), oneTool(), configFor(TanuAIProvider::tanuforgeCredits, server), " ",
                             true);
    // The local provider sends no Authorization header even when a key is passed.
    withToken.sendSingleTurn(oneUserMessage(), oneTool(), configFor(TanuAIProvider::ollamaLocal, server), "sk-ignored",
                             true);
    withToken.sendSingleTurn(oneUserMessage(), {}, configFor(TanuAIProvider::openAI, server), "sk-1", true);
    auto seen = server.requests();
    // Stops the test here if a request is absent, since the lines below index into the list.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].header("Authorization"), "Bearer sk-1");
    EXPECT_EQ(seen[0].header("X-Tanuvox-App"), "");
    EXPECT_EQ(seen[1].header("Authorization"), "Bearer saved-account-token");
    EXPECT_EQ(seen[1].header("X-Tanuvox-App"), "AgentHost/2.0 Linux");
    EXPECT_EQ(seen[2].header("Authorization"), "");
    for (const auto& request : seen) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
    }
    auto body = [&](int i) { return Json::parse(seen[i].body); };
    // rfind with position 0 is a starts-with check. Comparing raw text instead of parsed JSON also
    // pins the order of the members.
    EXPECT_EQ(seen[0].body.rfind(
                  R"({"model":"model-x","messages":[{"role":"user","content":"hi"}],"stream":false,"tools":)", 0),
              0u)
        << seen[0].body;
    EXPECT_EQ(*body(0).stringMember("tool_choice"), "auto");
    // Ollama is given the tools but no tool_choice, unlike the OpenAI request above.
    EXPECT_EQ(body(2).find("tool_choice"), nullptr);
    EXPECT_EQ(body(2).find("tools")->size(), 1u);
    // An empty tool list leaves both members out instead of sending an empty array.
    EXPECT_EQ(body(3).find("tools"), nullptr);
    EXPECT_EQ(body(3).find("tool_choice"), nullptr);
    EXPECT_EQ(*body(3).find("stream"), Json(false));
}

TEST(TanuAgentChatEngineTest, ReplyShapesAndFailures)
{
    LoopbackHttpServer server;
    TanuAgentChatEngine engine(account(std::nullopt));
    auto openAI = configFor(TanuAIProvider::openAI, server);
    auto turn = [&](const TanuAIConfig& config) {
        return engine.sendSingleTurn(oneUserMessage(), oneTool(), config, "k", true);
    };
    // One reply for each turn below, in the same order: content parts, a bare message, a bare
    // response, two bodies without usable content, invalid JSON, and two HTTP errors.
    server.script(
        {reply(200, R"({"choices":[{"message":{"content":[{"text":"one"},{"type":"image"},{"text":"two"}]}}]})"),
         reply(
             200,
             R"({"message":{"content":"plain","tool_calls":[{"function":{"name":"click","arguments":{"target":"@e1"}}},{"nofunction":1}]}})"),
         reply(200, R"({"response":"generated"})"), reply(200, R"({"other":1})"), reply(200, "[1,2]"),
         reply(200, "not json"), reply(500, R"({"error":{"message":"boom"}})"),
         reply(402, R"({"error":"insufficient_credits"})")});
    auto parts = turn(openAI);
    // Text parts are joined with a newline, and the image part, which has no text, adds no blank
    // line.
    EXPECT_EQ(parts.text, "one\ntwo");
    EXPECT_TRUE(parts.calls.empty());
    auto message = turn(openAI);
    EXPECT_EQ(message.text, "plain");
    // Of the two entries only the one with a function becomes a call. Its arguments arrive as an
    // object here, not as a JSON string, and are accepted too.
    ASSERT_EQ(message.calls.size(), 1u);
    EXPECT_EQ(message.calls[0].name, "click");
    // The reply gave no id, so one of 36 characters, the length of a UUID in text form, is
    // generated.
    EXPECT_EQ(message.calls[0].id.size(), 36u);
    EXPECT_EQ(message.calls[0].arguments.at("target"), V::string("@e1"));
    // The raw list keeps both entries, including the one that could not be turned into a call.
    EXPECT_EQ(message.rawToolCalls.size(), 2u);
    EXPECT_EQ(turn(openAI).text, "generated");
    // Valid JSON with no recognised member is an empty response, and so is the array that follows.
    EXPECT_EQ(clientErrorOf([&] { turn(openAI); }), TanuAIClientError::Case::emptyResponse);
    EXPECT_EQ(clientErrorOf([&] { turn(openAI); }), TanuAIClientError::Case::emptyResponse);
    // A body that is not JSON surfaces as the parser's own error, so callers must handle more than
    // TanuAIClientError.
    EXPECT_THROW(turn(openAI), tanu::platform::JsonError);
    EXPECT_EQ(clientErrorOf([&] { turn(openAI); }), TanuAIClientError::Case::httpError);
    // A 402 from the credits provider gets its own case instead of the general httpError.
    EXPECT_EQ(clientErrorOf([&] { turn(configFor(TanuAIProvider::tanuforgeCredits, server)); }),
              TanuAIClientError::Case::insufficientCredits);
}

TEST(TanuAgentChatEngineTest, OllamaThatRefusesToolsIsAskedOnceMoreWithout)
{
    LoopbackHttpServer server;
    TanuAgentChatEngine engine(account(std::nullopt));
    const ScriptedReply refusal = reply(400, R"({"error":"registry.ollama.ai/library/x does not support tools"})");
    // The first turn uses two replies, the OpenAI turn one and the next Ollama turn the last two,
    // which is all five.
    server.script(
        {refusal, reply(200, R"({"message":{"content":"fine"}})"), refusal, refusal, reply(400, "\xff\xfe tool")});
    auto ollama = configFor(TanuAIProvider::ollamaLocal, server);
    EXPECT_EQ(engine.sendSingleTurn(oneUserMessage(), oneTool(), ollama, std::nullopt, true).text, "fine");
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    // The retry is the same turn without its tools, so the second body must lack the member that
    // the first one has.
    EXPECT_NE(seen[0].body.find("\"tools\""), std::string::npos);
    EXPECT_EQ(seen[1].body.find("\"tools\""), std::string::npos);
    // The retry happens once only, and never for other providers or bodies.
    EXPECT_EQ(clientErrorOf([&] {
                  engine.sendSingleTurn(oneUserMessage(), oneTool(), configFor(TanuAIProvider::openAI, server), "k",
                                        true);
              }),
              TanuAIClientError::Case::httpError);
    EXPECT_EQ(server.requestCount(), 3u);
    // The request and its retry both fail, so the count rises by two and the error reaches the
    // caller.
    EXPECT_THROW(engine.sendSingleTurn(oneUserMessage(), oneTool(), ollama, std::nullopt, true), TanuAIClientError);
    EXPECT_EQ(server.requestCount(), 5u);
    EXPECT_THROW(engine.sendSingleTurn(oneUserMessage(), oneTool(), ollama, std::nullopt, true), TanuAIClientError);
    // The count rises by one this time: a failure that is not the tool refusal leads to no second
    // request.
    EXPECT_EQ(server.requestCount(), 6u);
}

TEST(TanuAgentChatEngineTest, GatewayBalanceGoesToTheBillingCallback)
{
    LoopbackHttpServer server;
    // Declared before the engine because the callback holds a reference to it and must not outlive
    // it.
    std::vector<TanuAIBillingBalance> balances;
    TanuAgentChatEngine engine(account("tok"), [&](const TanuAIBillingBalance& b) { balances.push_back(b); });
    auto credits = configFor(TanuAIProvider::tanuforgeCredits, server);
    // Index 1 is just after the opening brace of the body, so the billing object becomes its first
    // member. The inserted text ends in a comma to keep the JSON valid.
    server.script({reply(200, choiceReply("x").insert(
                                  1, R"("tanuforge_billing":{"available_usd":4.5,"credits_available":450},)")),
                   ScriptedReply{200, choiceReply("y"), "application/json", {{"X-Tanuvox-Credits-Available", "12"}}},
                   reply(200, choiceReply("z"))});
    engine.sendSingleTurn(oneUserMessage(), {}, credits, std::nullopt, true);
    engine.sendSingleTurn(oneUserMessage(), {}, credits, std::nullopt, true);
    engine.sendSingleTurn(oneUserMessage(), {}, credits, std::nullopt, true);
    // The third answer carries no balance and reports none.
    ASSERT_EQ(balances.size(), 2u);
    EXPECT_EQ(balances[0].availableUSD, 4.5);
    EXPECT_EQ(balances[0].creditsAvailable, 450);
    EXPECT_EQ(balances[1].creditsAvailable, 12);
    // The header carries credits only, so the dollar amount stays unset instead of becoming zero.
    EXPECT_FALSE(balances[1].availableUSD);
}

TEST(TanuAgentChatEngineTest, ToolCallsWrittenInTheReplyText)
{
    // Prose around a fenced block is allowed, and the tool name is trimmed.
    auto fenced = TanuAgentChatEngine::parseFallbackJSONToolCall(
        "I will click.\n```json\n{\"tool\": \"  click \", \"arguments\": {\"target\": \"@e2\", \"n\": 1}}\n```\nok");
    ASSERT_TRUE(fenced);
    EXPECT_EQ(fenced->name, "click");
    EXPECT_EQ(fenced->arguments.at("n"), V::number(1));
    EXPECT_EQ(fenced->id.size(), 36u);
    // Without a fence the object must be the whole text apart from surrounding whitespace.
    // Arguments that are not an object give an empty map, but the call still counts.
    auto bare = TanuAgentChatEngine::parseFallbackJSONToolCall("  {\"tool\":\"scroll\",\"arguments\":[1]} ");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->arguments.empty());
    // Rejected in turn: a blank name, plain prose, single quotes, text before an unfenced object,
    // an upper-case fence tag and a name that is not a string.
    for (const char* none : {"{\"tool\":\"  \"}", "use the tool click", "{'tool': 'x'}", "prefix {\"tool\":\"x\"}",
                             "```JSON\n{\"tool\":\"x\"}\n```", "{\"tool\": 3}"})
        EXPECT_FALSE(TanuAgentChatEngine::parseFallbackJSONToolCall(none)) << none;
    auto native = TanuAgentChatEngine::parseNativeToolCalls(Json::parse(
        R"({"tool_calls":[{"id":"c1","function":{"name":"a","arguments":"not json"}},{"id":"c2","function":{"name":"b","arguments":"{\"x\":true}"}}]})"));
    ASSERT_EQ(native.first.size(), 2u);
    // Arguments that fail to parse leave the map empty and keep the call, so one bad entry does
    // not lose its neighbour.
    EXPECT_TRUE(native.first[0].arguments.empty());
    EXPECT_EQ(native.first[1].arguments.at("x"), V::boolean(true));
}

TEST(TanuAgentChatEngineTest, StepSummariesMaskSecrets)
{
    auto summary = [](AnySendableMap arguments) {
        return TanuAgentChatEngine::summarizeCall({"1", "fill", std::move(arguments)});
    };
    EXPECT_EQ(summary({}), "fill");
    // The arguments come out with AuthToken first although value was given first. A value of 40
    // characters is cut to 36 plus an ellipsis, and the secret is masked whatever its length.
    EXPECT_EQ(summary({{"value", V::string(std::string(40, 'a'))}, {"AuthToken", V::string("x")}}),
              "fill(AuthToken=••••, value=" + std::string(36, 'a') + "…)");
    // A null argument is left out, while an array is shown only as an ellipsis.
    EXPECT_EQ(summary({{"a", V::number(1)}, {"b", V::array({})}, {"c", V::null()}}), "fill(a=1, b=…)");
    for (const char* key : {"password", "api_key", "apiKey", "X-API-Key", "authorization", "pin", "otpCode", "cvv",
                            "card_number", "client_secret", "sessionCookie", "şifre"})
        EXPECT_EQ(summary({{key, V::string("hunter2")}}), std::string("fill(") + key + "=••••)") << key;
    // These guard against matching by plain substring: "shipping" and "spinner" contain "pin", and
    // "author" contains "auth", yet their values must stay readable.
    for (const char* key : {"shipping", "spinner", "author", "option", "target"})
        EXPECT_EQ(summary({{key, V::string("v")}}), std::string("fill(") + key + "=v)") << key;
}

TEST(TanuAgentChatEngineTest, FriendlyErrorMessages)
{
    const auto en = TanuLanguage::en;
    const std::string local = "Could not reach your local AI server (Ollama / LM Studio). Start it or switch to "
                              "Tanuforge Credits in AI Settings.";
    const std::string auth =
        "Authentication failed. Check your Tanuforge sign-in or API key in Settings → AI Assistant.";
    struct Row {
        std::string what;
        std::string expected;
    };
    // Matching ignores case, but numbers must stand alone: "14011" contains 401 and "412345"
    // contains 1234, and both messages come back unchanged.
    for (const auto& row : std::vector<Row>{{"Connection REFUSED by peer", local},
                                            {"failed to connect to 127.0.0.1 port 11434", local},
                                            {"server at :1234 is down", local},
                                            {"HTTP 401", auth},
                                            {"Unauthorized", auth},
                                            {"order 14011 shipped", "order 14011 shipped"},
                                            {"id 412345 not found", "id 412345 not found"},
                                            {"Something else", "Something else"}})
        EXPECT_EQ(TanuAgentChatEngine::friendlyErrorMessage(std::runtime_error(row.what), en), row.expected)
            << row.what;
    // A typed connection failure to the loopback address gives the same hint as the matching texts
    // above.
    EXPECT_EQ(TanuAgentChatEngine::friendlyErrorMessage(HttpError(HttpErrorKind::cannotConnect, "127.0.0.1", "x"), en),
              local);
    // Client errors bring their own text, which is returned in the requested language.
    auto missing = TanuAIClientError::missingAPIKey();
    EXPECT_EQ(TanuAgentChatEngine::friendlyErrorMessage(missing, TanuLanguage::tr),
              missing.localizedDescription(TanuLanguage::tr));
}
