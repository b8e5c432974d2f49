/*
 * Drives TanuAIClient against a scripted HTTP server on loopback and checks what it sends, what it
 * reads back and which error it throws. A test scripts a reply, calls complete, then looks at the
 * returned text and at the request the server recorded; the script has to be in place before the
 * call. The fixture points TANUFORGE_API_URL at that server, so the account token may be sent
 * there. Balances found in gateway answers are followed to the client's callback or to the
 * installed sink. The last test aims at a port that refuses connections.
 */
#include "kit/Cloud/AI/TanuAIClient.h"
#include "kit/Cloud/AI/TanuAIBillingSink.h"
#include "kit/Cloud/AI/TanuAIClientError.h"
#include "platform/json/Json.h"
#include "support/LoopbackHttpServer.h"
#include "support/RefusingPort.h"

#include <cstdlib>
#include <gtest/gtest.h>

using tanu::kit::TanuAIAccountAccess;
using tanu::kit::TanuAIBillingBalance;
using tanu::kit::TanuAIClient;
using tanu::kit::TanuAIClientError;
using tanu::kit::TanuAIConfig;
using tanu::kit::TanuAIProvider;
using tanu::platform::Json;
using tanu::test::LoopbackHttpServer;
using tanu::test::ScriptedReply;
using Case = TanuAIClientError::Case;

namespace {

ScriptedReply reply(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {})
{
    ScriptedReply r;
    r.status = status;
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
}

// The raw string holds a JSON escape, so the client sees a real newline after the text. Callers
// expect "Hello there", which shows that outer whitespace is trimmed.
const std::string kChatReply = R"({"choices":[{"message":{"role":"assistant","content":"  Hello there \n"}}]})";

// Builds the account from two callbacks, one giving the token and one the app's name and version.
// The token is captured by copy, so it outlives the argument; std::nullopt stands for an account
// without a token.
TanuAIAccountAccess accountWithToken(std::optional<std::string> token)
{
    return {[token] { return token; }, [] { return std::string("TanuPDF/2.0.0 Linux"); }};
}

// Returns the case of the TanuAIClientError that the call throws; an exception of another type
// passes through. A call that throws nothing is recorded as a failure first, so the emptyResponse
// returned then cannot make a test expecting that case pass.
Case caseOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const TanuAIClientError& error) {
        return error.errorCase();
    }
    ADD_FAILURE() << "no TanuAIClientError";
    return Case::emptyResponse;
}

class TanuAIClientTest : public testing::Test {
  protected:
    // The account token goes out only to the origin named here, so the credits tests need it to be
    // the test server.
    void SetUp() override { setenv("TANUFORGE_API_URL", server.url().c_str(), 1); }
    // Also clears the value that the credentials test sets for itself, so it does not reach the
    // next test.
    void TearDown() override { unsetenv("TANUFORGE_API_URL"); }

    TanuAIConfig config(TanuAIProvider provider, const std::string& path = "/v1/chat/completions")
    {
        return TanuAIConfig::make(provider, server.url(path), "model-7");
    }

    // GoogleTest builds a new fixture for each test, so the server's request count starts at zero,
    // and as a member it exists before SetUp asks for its URL.
    LoopbackHttpServer server;
};

TEST_F(TanuAIClientTest, EachProviderSendsItsRequest)
{
    struct Row {
        TanuAIProvider provider;
        std::optional<std::string> key;
        std::optional<std::string> token;
        std::string authorization; // expected header, "" for none
        bool appHeader;
        std::optional<bool> stream; // the body's "stream" member
    };
    // The local provider sends no Authorization even when given a key, and states "stream": false.
    // The own key of the openAI row is trimmed to "sk-own". For the credits provider a blank key
    // counts as none and the account token steps in, while a real key wins over the token; the app
    // header goes out in both cases.
    const std::vector<Row> rows = {
        {TanuAIProvider::ollamaLocal, "sk-ignored", std::nullopt, "", false, false},
        {TanuAIProvider::openAI, " \n sk-own \t", std::nullopt, "Bearer sk-own", false, std::nullopt},
        {TanuAIProvider::tanuforgeCredits, "   ", "tok-123", "Bearer tok-123", true, std::nullopt},
        {TanuAIProvider::tanuforgeCredits, "sk-explicit", "tok-123", "Bearer sk-explicit", true, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(rawValue(row.provider)));
        server.script({reply(200, kChatReply)});
        // The empty callback keeps any balance away from the process-wide sink.
        TanuAIClient client(accountWithToken(row.token), [](const TanuAIBillingBalance&) {});
        EXPECT_EQ(client.complete("sys", "", config(row.provider, "/chat"), row.key), "Hello there");
        auto seen = server.requests().back();
        EXPECT_EQ(seen.method, "POST");
        EXPECT_EQ(seen.path, "/chat");
        EXPECT_EQ(seen.header("Content-Type"), "application/json");
        EXPECT_EQ(seen.header("Authorization"), row.authorization);
        EXPECT_EQ(seen.header("X-Tanuvox-App"), row.appHeader ? "TanuPDF/2.0.0 Linux" : "");
        EXPECT_EQ(seen.header("Accept").find("text/event-stream"), std::string::npos);
        auto body = Json::parse(seen.body);
        EXPECT_EQ(*body.stringMember("model"), "model-7");
        EXPECT_EQ(*body.find("messages"),
                  Json::parse(R"([{"role":"system","content":"sys"},{"role":"user","content":""}])"));
        // Tests whether a value is present, not whether it is true: the local row holds false and
        // must find the member in the body, while the others must not have it at all.
        if (row.stream) {
            EXPECT_EQ(*body.find("stream"), Json(*row.stream));
        } else {
            EXPECT_FALSE(body.contains("stream"));
        }
    }
}

TEST_F(TanuAIClientTest, CredentialsAreCheckedBeforeAnythingIsSent)
{
    // This client has neither key nor token, so getting invalidEndpoint below, and not
    // missingAPIKey, proves which check runs first.
    TanuAIClient noToken(accountWithToken(std::nullopt));
    TanuAIClient withToken(accountWithToken("tok-123"));
    // The endpoint is checked first.
    EXPECT_EQ(caseOf([&] { noToken.complete("s", "u", TanuAIConfig::make(TanuAIProvider::openAI, "not a url"), {}); }),
              Case::invalidEndpoint);
    EXPECT_EQ(caseOf([&] { noToken.complete("s", "u", TanuAIConfig::make(TanuAIProvider::openAI, ""), {}); }),
              Case::invalidEndpoint);
    // A key of whitespace counts as no key, and a host off loopback needs one.
    EXPECT_EQ(caseOf([&] {
                  noToken.complete("s", "u", TanuAIConfig::make(TanuAIProvider::openAI, "https://llm.example.com/v1"),
                                   std::string(" \n"));
              }),
              Case::missingAPIKey);
    EXPECT_EQ(caseOf([&] { noToken.complete("s", "u", config(TanuAIProvider::tanuforgeCredits), {}); }),
              Case::missingAPIKey);
    // An empty token is treated like an absent one.
    EXPECT_EQ(caseOf([&] {
                  TanuAIClient emptyToken(accountWithToken(std::string()));
                  emptyToken.complete("s", "u", config(TanuAIProvider::tanuforgeCredits), {});
              }),
              Case::missingAPIKey);
    // The account token never leaves for another origin, nor over plain http off loopback.
    setenv("TANUFORGE_API_URL", "https://api.tanuforge.com", 1);
    // Each address differs from the account origin in one part: the host, the scheme, or the port
    // (8443 against the default 443 of https).
    for (const char* foreign :
         {"https://collector.example.com/v1/ai/chat/completions", "http://api.tanuforge.com/v1/ai/chat/completions",
          "https://api.tanuforge.com:8443/v1/ai/chat/completions"}) {
        EXPECT_EQ(caseOf([&] {
                      withToken.complete("s", "u", TanuAIConfig::make(TanuAIProvider::tanuforgeCredits, foreign), {});
                  }),
                  Case::missingAPIKey)
            << foreign;
    }
    // Host names are compared without regard to case, so this is still the account origin.
    EXPECT_TRUE(TanuAIClient::acceptsAccountToken("https://API.tanuforge.com/v1/ai/chat/completions"));
    // The credits calls above with no usable token were aimed at this server, so a request sent
    // too early would be counted here.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(TanuAIClientTest, LoopbackCompatibleServerNeedsNoKey)
{
    server.script({reply(200, R"({"choices":[{"message":{"content":"local"}}]})")});
    TanuAIClient client;
    EXPECT_EQ(client.complete("s", "u", config(TanuAIProvider::openAI), std::nullopt), "local");
    EXPECT_EQ(server.requests().back().header("Authorization"), "");
}

TEST_F(TanuAIClientTest, ReadsTheReplyTextInItsFixedOrder)
{
    struct Row {
        std::string body;
        std::optional<std::string> text; // nothing: emptyResponse
    };
    // Text parts are joined with a newline and the part without text is skipped, so " a" and "b "
    // give "a\nb". An empty string in `choices` is an answer and ends the search, but a content
    // list with no text in it lets `message` be tried. A choice with a bare `text` is not read,
    // and neither is JSON that is not an object.
    const std::vector<Row> rows = {
        {R"({"choices":[{"message":{"content":[{"text":" a"},{"type":"image"},{"text":"b "}]}}]})", "a\nb"},
        {R"({"choices":[{"message":{"content":""}}],"message":{"content":"ignored"}})", ""},
        {R"({"choices":[{"message":{"content":[{"type":"image"}]}}],"message":{"content":"fallback"}})", "fallback"},
        {R"({"choices":[],"message":{"role":"assistant","content":" from message "}})", "from message"},
        {R"({"response":" generated "})", "generated"},
        {R"({"choices":[{"text":"completion style"}]})", std::nullopt},
        {"plain text, not JSON", std::nullopt},
        {"[1,2]", std::nullopt},
    };
    TanuAIClient client;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.body);
        server.script({reply(200, row.body)});
        // An expected "" still enters this branch; a row without a value is what asks for the
        // error.
        if (row.text) {
            EXPECT_EQ(client.complete("s", "u", config(TanuAIProvider::ollamaLocal), {}), *row.text);
        } else {
            EXPECT_EQ(caseOf([&] { client.complete("s", "u", config(TanuAIProvider::ollamaLocal), {}); }),
                      Case::emptyResponse);
        }
    }
}

TEST_F(TanuAIClientTest, ErrorAnswersAndOversizedRepliesFail)
{
    TanuAIClient client(accountWithToken("tok"), [](const TanuAIBillingBalance&) {});
    server.script({reply(402, R"({"error":{"code":"app_budget_exceeded","app":"TanuPDF"}})")});
    try {
        client.complete("s", "u", config(TanuAIProvider::tanuforgeCredits), {});
        // FAIL records the failure and returns without throwing, so the catch below cannot hide
        // it.
        FAIL();
    } catch (const TanuAIClientError& error) {
        EXPECT_EQ(error, TanuAIClientError::appBudgetExceeded("TanuPDF", std::nullopt));
    }
    // One byte over the limit, with status 200, so the size alone causes the error.
    server.script({reply(200, std::string(TanuAIClient::maxReplyBytes + 1, ' '))});
    EXPECT_EQ(caseOf([&] { client.complete("s", "u", config(TanuAIProvider::openAI), std::string("k")); }),
              Case::responseTooLarge);
}

TEST_F(TanuAIClientTest, GatewayAnswersCarryTheLiveBalance)
{
    struct Row {
        TanuAIProvider provider;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        std::optional<TanuAIBillingBalance> reported;
    };
    // A fragment without braces: each row wraps it and may add a billing member beside it.
    const std::string text = R"("choices":[{"message":{"content":"ok"}}])";
    // Each amount is looked up on its own, in the body first and then in the headers. In the first
    // row 2500000 micros give 2.5 dollars and the header's "9" is ignored, while the credits come
    // from the header. Strings are trimmed and parsed, so "7e2" is 700; "lots" and "inf" are
    // refused and the header is used instead. A JSON true counts as 1. The openAI row carries both
    // sources and still reports nothing.
    const std::vector<Row> rows = {
        {TanuAIProvider::tanuforgeCredits,
         "{" + text + R"(,"tanuforge_billing":{"available_micros":2500000}})",
         {{"X-Tanuvox-Credits-Available", " 2500 "}, {"X-Tanuvox-Available-Usd", "9"}},
         TanuAIBillingBalance{2.5, 2500}},
        {TanuAIProvider::tanuforgeCredits,
         "{" + text + R"(,"tanuforge_billing":{"available_usd":" 1.25 ","credits_available":"lots"}})",
         {{"x-tanuvox-credits-available", "7e2"}},
         TanuAIBillingBalance{1.25, 700}},
        {TanuAIProvider::tanuforgeCredits,
         "{" + text + R"(,"tanuforge_billing":{"available_usd":"inf"}})",
         {{"X-Tanuvox-Available-Usd", "3"}},
         TanuAIBillingBalance{3, std::nullopt}},
        {TanuAIProvider::tanuforgeCredits,
         "{" + text + R"(,"tanuforge_billing":{"credits_available":true}})",
         {},
         TanuAIBillingBalance{std::nullopt, 1}},
        {TanuAIProvider::tanuforgeCredits, "{" + text + "}", {}, std::nullopt},
        {TanuAIProvider::openAI,
         "{" + text + R"(,"tanuforge_billing":{"available_usd":4}})",
         {{"X-Tanuvox-Available-Usd", "3"}},
         std::nullopt},
        // A balance is reported even when the reply then has no text.
        {TanuAIProvider::tanuforgeCredits,
         R"({"tanuforge_billing":{"available_usd":4}})",
         {},
         TanuAIBillingBalance{4, std::nullopt}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.body);
        std::vector<TanuAIBillingBalance> reported;
        TanuAIClient client(accountWithToken("tok"), [&](const TanuAIBillingBalance& b) { reported.push_back(b); });
        server.script({reply(200, row.body, row.headers)});
        // The last row has no text and makes complete throw; the error is dropped because the
        // balance must have been reported before it.
        try {
            client.complete("s", "u", config(row.provider), std::string("k"));
        } catch (const TanuAIClientError&) {
        }
        if (row.reported) {
            // Stops before the index below if nothing came, and shows that body and headers
            // together lead to a single report.
            ASSERT_EQ(reported.size(), 1u);
            EXPECT_EQ(reported[0], *row.reported);
        } else {
            EXPECT_TRUE(reported.empty());
        }
    }
}

TEST_F(TanuAIClientTest, WithoutACallbackTheBalanceGoesToTheInstalledSink)
{
    std::vector<TanuAIBillingBalance> received;
    tanu::kit::TanuAIBillingSink::install([&](const TanuAIBillingBalance& b) { received.push_back(b); });
    server.script({reply(200, R"({"choices":[{"message":{"content":"ok"}}]})", {{"X-Tanuvox-Available-Usd", "12.5"}})});
    TanuAIClient(accountWithToken("tok")).complete("s", "u", config(TanuAIProvider::tanuforgeCredits), {});
    // The sink outlives this test and its callback refers to the local vector, so it is removed
    // before ASSERT_EQ, which leaves the function on failure.
    tanu::kit::TanuAIBillingSink::install({});
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].availableUSD, 12.5);
}

} // namespace

TEST_F(TanuAIClientTest, AServerThatIsNotRunningIsNamedWithItsAddress)
{
    tanu::test::RefusingPort closed;
    const std::string address = "127.0.0.1:" + std::to_string(closed.port());
    auto local = TanuAIConfig::make(TanuAIProvider::ollamaLocal, "http://" + address + "/api/chat", "llama3.2");
    TanuAIClient client;
    try {
        client.complete("s", "u", local, std::nullopt);
        FAIL() << "no error";
    } catch (const TanuAIClientError& error) {
        // The address is host and port, without the scheme or the path of the endpoint. The flag
        // picks the wording: true gives the text for a local server, false the one for a remote
        // provider checked at the end.
        EXPECT_EQ(error, TanuAIClientError::providerUnreachable(address, true));
        EXPECT_EQ(error.localizedDescription(tanu::kit::TanuLanguage::en),
                  "Could not reach your local AI server (Ollama / LM Studio) at " + address +
                      ": it is not running. Start it or switch to Tanuforge Credits in AI Settings.");
        EXPECT_NE(error.localizedDescription(tanu::kit::TanuLanguage::tr).find(address + " adresindeki yerel"),
                  std::string::npos);
    }
    // Opening the stream does not throw; the failed connection comes out of the first next().
    auto stream = client.completeStreaming("s", "u", local, std::nullopt);
    EXPECT_EQ(caseOf([&] { stream.next(); }), Case::providerUnreachable) << "streamed replies say the same";

    // Built by hand, so the remote wording is checked without any network access.
    auto remote = TanuAIClientError::providerUnreachable("llm.example.com:443", false);
    EXPECT_EQ(remote.localizedDescription(tanu::kit::TanuLanguage::en),
              "Could not reach the AI provider at llm.example.com:443. Check your internet connection.");
}
