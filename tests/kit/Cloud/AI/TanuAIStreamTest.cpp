/*
 * Runs streaming completions against a loopback HTTP server and checks what the consumer gets and
 * when. A test scripts the answer to POST /chat, opens a stream with completeStreaming and pulls
 * pieces with next until it returns an empty result; failures come out of next as exceptions. The
 * serving callback counts the parts it has written, and comparing that count with the consumer's
 * progress shows whether pieces are delivered live and whether stopping cuts the transfer short.
 */
#include "kit/Cloud/AI/TanuAIClient.h"
#include "kit/Cloud/AI/TanuAIClientError.h"
#include "platform/http/HttpError.h"
#include "platform/json/Json.h"
#include "support/LoopbackHttpServer.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>

using tanu::kit::TanuAIAccountAccess;
using tanu::kit::TanuAIBillingBalance;
using tanu::kit::TanuAIClient;
using tanu::kit::TanuAIClientError;
using tanu::kit::TanuAIConfig;
using tanu::kit::TanuAIProvider;
using tanu::kit::TanuAIStream;
using tanu::platform::Json;
using tanu::test::LoopbackHttpServer;

namespace {

// Collects pieces until next returns an empty optional, the regular end of a stream. The loop
// tests the optional and not the text, so an empty piece would be collected and show up in the
// comparison. An exception from next passes through to the test.
std::vector<std::string> drain(TanuAIStream& stream)
{
    std::vector<std::string> pieces;
    while (auto piece = stream.next())
        pieces.push_back(*piece);
    return pieces;
}

class TanuAIStreamTest : public testing::Test {
  protected:
    // The server is a member and already exists here, so its address can serve as the gateway
    // address before any client is made.
    void SetUp() override { setenv("TANUFORGE_API_URL", server.url().c_str(), 1); }
    void TearDown() override { unsetenv("TANUFORGE_API_URL"); }

    // Answers POST /chat with the given body parts, written one by one.
    void serve(std::vector<std::string> parts, int status = 200,
               std::vector<std::pair<std::string, std::string>> headers = {},
               std::chrono::milliseconds gap = std::chrono::milliseconds(0))
    {
        server.route("POST", "/chat",
                     [this, parts, status, headers, gap](const httplib::Request&, httplib::Response& res) {
                         res.status = status;
                         for (const auto& [name, value] : headers)
                             res.set_header(name, value);
                         // No length is announced, so the client learns the end of the body only
                         // from the final chunk that sink.done() sends. The provider runs after
                         // the route handler has returned, which is why it holds its own copies of
                         // parts and gap.
                         res.set_chunked_content_provider("text/event-stream",
                                                          [this, parts, gap](size_t, httplib::DataSink& sink) {
                                                              for (const auto& part : parts) {
                                                                  if (gap.count() > 0)
                                                                      server.pause(gap);
                                                                  // A write fails once the client has closed the
                                                                  // connection. Leaving here keeps finishedWriting
                                                                  // false and the failed part out of the count.
                                                                  if (!sink.write(part.data(), part.size()))
                                                                      return false;
                                                                  ++written;
                                                              }
                                                              finishedWriting = true;
                                                              sink.done();
                                                              return true;
                                                          });
                     });
    }

    TanuAIConfig config(TanuAIProvider provider) { return TanuAIConfig::make(provider, server.url("/chat"), "m"); }

    LoopbackHttpServer server;
    // The server side updates both values while the test body reads them, hence the atomics.
    std::atomic<int> written{0};
    std::atomic<bool> finishedWriting{false};
};

TEST_F(TanuAIStreamTest, ServerSentEventsYieldOnlyTheContentPieces)
{
    // The parts mix the line ends \r\n, \n and a lone \r, and put the text in each accepted place:
    // delta content as text or as a list, choices text, and message content on a line without
    // "data:". In the list, "lo" and ", " join into the one piece "lo, " and the entry without
    // text is skipped. Comments, other fields, empty content, broken JSON and empty choices yield
    // nothing, and "[DONE]" ends the stream before the last part.
    serve({": keep-alive\n", "event: message\nid: 1\nretry: 100\n\n",
           "data: {\"choices\":[{\"delta\":{\"content\":\"Hel\"}}]}\r\n\r\n",
           "data: {\"choices\":[{\"delta\":{\"content\":\"\"}}]}\n",
           "data: {\"choices\":[{\"delta\":{\"content\":[{\"text\":\"lo\"},{\"x\":1},{\"text\":\", \"}]}}]}\r",
           "data: {\"choices\":[{\"text\":\"wor\"}]}\n{\"choices\":[{\"message\":{\"content\":\"ld\"}}]}\n",
           "data: not json\ndata: {\"choices\":[]}\ndata: [DONE]\n",
           "data: {\"choices\":[{\"delta\":{\"content\":\"after done\"}}]}\n"});
    auto stream = TanuAIClient().completeStreaming("sys", "user", config(TanuAIProvider::openAI), std::string(" k "));
    EXPECT_EQ(drain(stream), (std::vector<std::string>{"Hel", "lo, ", "wor", "ld"}));

    auto seen = server.requests().back();
    EXPECT_EQ(seen.header("Accept"), "text/event-stream");
    // The key was passed as " k ", so outer blanks are trimmed before it goes into the header.
    EXPECT_EQ(seen.header("Authorization"), "Bearer k");
    EXPECT_EQ(*Json::parse(seen.body).find("stream"), Json(true));
}

TEST_F(TanuAIStreamTest, OllamaLinesEndAtDone)
{
    // One JSON object per line, with the text under message.content or response. The line with
    // done set to true still delivers its own "C"; only what follows it, here "D", is dropped.
    serve({"{\"message\":{\"content\":\"A\"},\"done\":false}\n{\"response\":\"B\"}\nnot json\n",
           "{\"message\":{\"content\":\"C\"},\"done\":true}\n{\"message\":{\"content\":\"D\"}}\n"});
    auto stream = TanuAIClient().completeStreaming("s", "u", config(TanuAIProvider::ollamaLocal), std::nullopt);
    EXPECT_EQ(drain(stream), (std::vector<std::string>{"A", "B", "C"}));
    auto seen = server.requests().back();
    EXPECT_EQ(seen.header("Accept").find("event-stream"), std::string::npos);
    EXPECT_EQ(*Json::parse(seen.body).find("stream"), Json(true));
}

TEST_F(TanuAIStreamTest, GatewayBalanceFromTheLastEventIsReportedOnceAtTheEnd)
{
    // Declared before the client and the stream because the callback writes to it by reference and
    // it has to outlive both.
    std::vector<TanuAIBillingBalance> reported;
    TanuAIAccountAccess account{[] { return std::optional<std::string>("tok"); },
                                [] { return std::string("T/1 Linux"); }};
    TanuAIClient client(account, [&](const TanuAIBillingBalance& b) { reported.push_back(b); });
    serve({"data: {\"choices\":[{\"delta\":{\"content\":\"x\"}}]}\n",
           "data: {\"choices\":[],\"tanuforge_billing\":{\"available_usd\":1.5}}\n", "data: [DONE]\n"},
          200, {{"X-Tanuvox-Available-Usd", "9"}, {"X-Tanuvox-Credits-Available", "900"}});
    auto stream = client.completeStreaming("s", "u", config(TanuAIProvider::tanuforgeCredits), std::nullopt);
    EXPECT_EQ(drain(stream), std::vector<std::string>{"x"});
    ASSERT_EQ(reported.size(), 1u);
    // The two sources are merged field by field: the event's 1.5 wins over the header's 9, while
    // the event has no credits, so the header's 900 stands.
    EXPECT_EQ(reported[0], (TanuAIBillingBalance{1.5, 900}));
    auto seen = server.requests().back();
    EXPECT_EQ(seen.header("Authorization"), "Bearer tok");
    EXPECT_EQ(seen.header("X-Tanuvox-App"), "T/1 Linux");
}

TEST_F(TanuAIStreamTest, ErrorAnswersAndBuildFailuresEndTheStreamWithTheError)
{
    serve({R"({"error":{"message":")" + std::string(20000, 'a') + R"("}})"}, 401);
    auto stream = TanuAIClient().completeStreaming("s", "u", config(TanuAIProvider::openAI), std::string("k"));
    try {
        // The 401 surfaces on the first pull and its body is never handed out as a piece. The
        // opening JSON takes 21 characters, so the expected text ends in 279 of the 300 letters.
        stream.next();
        FAIL() << "no error";
    } catch (const TanuAIClientError& error) {
        // The first 8192 bytes are no longer JSON: the raw text, cut to 300 characters.
        EXPECT_EQ(error, TanuAIClientError::httpError(
                             401, (R"({"error":{"message":")" + std::string(300, 'a')).substr(0, 300)));
    }
    // The missing key does not make completeStreaming throw. The stream is still returned and the
    // error waits for the first next, so callers handle failures in one place.
    auto noKey = TanuAIClient().completeStreaming(
        "s", "u", TanuAIConfig::make(TanuAIProvider::openAI, "https://llm.example.com/v1"), std::nullopt);
    EXPECT_THROW(noKey.next(), TanuAIClientError);
}

TEST_F(TanuAIStreamTest, PiecesArriveWhileTheServerIsStillSending)
{
    std::vector<std::string> parts;
    for (int i = 0; i < 50; ++i)
        parts.push_back("data: {\"choices\":[{\"delta\":{\"content\":\"" + std::to_string(i) + ",\"}}]}\n\n");
    parts.push_back("data: [DONE]\n\n");
    serve(parts, 200, {}, std::chrono::milliseconds(20));
    auto stream = TanuAIClient().completeStreaming("s", "u", config(TanuAIProvider::openAI), std::string("k"));
    auto first = stream.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, "0,");
    // A client that buffered the whole body would find all 51 parts written by now. The limit of
    // 10 leaves room for slow scheduling while still proving live delivery.
    EXPECT_FALSE(finishedWriting.load());
    EXPECT_LT(written.load(), 10);
    std::string all = *first;
    int count = 1;
    while (auto piece = stream.next()) {
        all += *piece;
        ++count;
    }
    EXPECT_EQ(count, 50);
    EXPECT_EQ(all.substr(all.size() - 3), "49,");
}

TEST_F(TanuAIStreamTest, StoppingTheConsumerAbortsTheTransferWithoutAnError)
{
    // At 20 ms per part the full body would take about four seconds, far longer than the test
    // waits.
    std::vector<std::string> parts(200, "data: {\"choices\":[{\"delta\":{\"content\":\"p\"}}]}\n\n");
    serve(parts, 200, {}, std::chrono::milliseconds(20));
    {
        auto stream = TanuAIClient().completeStreaming("s", "u", config(TanuAIProvider::openAI), std::string("k"));
        EXPECT_TRUE(stream.next());
        EXPECT_TRUE(stream.next());
        stream.stop();
        // After stop, next reports a plain end, although the server still has parts to send and
        // the transfer was cut.
        EXPECT_FALSE(stream.next());
    } // destroying the stream waits for the producer
    // The server notices the closed connection long before its 200 parts are out.
    server.pause(std::chrono::milliseconds(200));
    EXPECT_FALSE(finishedWriting.load());
    // Two pieces were read and the 200 ms pause has time for about ten more, so 30 leaves a wide
    // margin yet stays far below 200.
    EXPECT_LT(written.load(), 30);
}

TEST_F(TanuAIStreamTest, ABrokenTransferIsAnErrorNotAnEnd)
{
    server.route("POST", "/chat", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/event-stream", [](size_t, httplib::DataSink& sink) {
            std::string part = "data: {\"choices\":[{\"delta\":{\"content\":\"half\"}}]}\n\n";
            sink.write(part.data(), part.size());
            // Without sink.done() the final chunk is missing, which is how the client can tell a
            // broken transfer from a finished one.
            return false; // the server gives up without ending the body
        });
    });
    auto stream = TanuAIClient().completeStreaming("s", "u", config(TanuAIProvider::openAI), std::string("k"));
    // Kept outside the macro so that the pieces read before the exception can still be checked:
    // "half" has to arrive first.
    std::vector<std::string> pieces;
    EXPECT_THROW(
        {
            while (auto piece = stream.next())
                pieces.push_back(*piece);
        },
        tanu::platform::HttpError);
    EXPECT_EQ(pieces, std::vector<std::string>{"half"});
}

} // namespace
