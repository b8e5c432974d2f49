/*
 * Runs the whole agent loop against scripted model replies and checks the tools it runs, the steps
 * it reports and the messages it sends back. The Loop fixture holds the server, the engine, the
 * offered tools and a Host that records what the loop's callbacks receive. Each model turn uses
 * one scripted reply: tool calls are answered and normally lead to another request, while plain
 * text ends the run. Tests read the conversation back from the recorded request bodies, which hold
 * the earlier messages as well as the new ones.
 */
#include "kit/Cloud/Agent/TanuAgentChatEngine.h"
#include "platform/http/HttpError.h"

#include "support/LoopbackHttpServer.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace tanu::kit;
using tanu::platform::HttpError;
using tanu::platform::HttpErrorKind;
using tanu::platform::Json;
using tanu::platform::Uuid;
using tanu::test::LoopbackHttpServer;
using tanu::test::ScriptedReply;
using V = AnySendableValue;

namespace {

ScriptedReply reply(std::string body)
{
    ScriptedReply scripted;
    scripted.body = std::move(body);
    return scripted;
}

ScriptedReply text(const std::string& content)
{
    return reply(R"({"choices":[{"message":{"role":"assistant","content":)" + Json(content).dump() + "}}]}");
}

// Builds a reply with native tool calls, one for each id and name pair, all with the same
// arguments.
ScriptedReply calls(const std::vector<std::pair<std::string, std::string>>& idAndName, const std::string& content = "")
{
    Json list = Json::array();
    for (const auto& [id, name] : idAndName) {
        Json function = Json::object();
        function.set("name", name);
        // The arguments are a string holding JSON, as in the OpenAI format, so the loop has to
        // parse them before a tool sees them.
        function.set("arguments", R"({"target":"@e1"})");
        Json call = Json::object();
        call.set("id", id);
        call.set("type", "function");
        call.set("function", function);
        list.push_back(call);
    }
    Json message = Json::object();
    message.set("role", "assistant");
    message.set("content", content);
    message.set("tool_calls", list);
    Json choice = Json::object();
    choice.set("message", message);
    Json body = Json::object();
    body.set("choices", Json::Array{choice});
    return reply(body.dump());
}

struct Host {
    std::vector<TanuAgentStepRecord> steps;
    std::vector<std::string> ran;
    // Tests replace this to steer a run. The fields are the success flag, the text for the model,
    // and a flag that ends the run because the user must act.
    std::function<TanuAgentToolResult(const TanuAgentToolCall&)> result = [](const TanuAgentToolCall& call) {
        return TanuAgentToolResult{true, "did " + call.name, false};
    };
};

struct Loop {
    LoopbackHttpServer server;
    TanuAgentChatEngine engine{TanuAIAccountAccess{}};
    std::vector<TanuAgentToolDefinition> tools{{"click", "Clicks", {}}, {"read", "Reads", {}}};
    Host host;

    // Plays one user message through the loop and returns the final answer. The host's records are
    // not cleared, so a second run on the same Loop would add to them.
    std::string run(const std::string& message, int maxSteps = 6, std::vector<TanuAgentChatMessage> history = {},
                    std::function<bool()> isCancelled = {})
    {
        auto config = TanuAIConfig::make(TanuAIProvider::openAI, server.url("/v1/chat/completions"), "m");
        return engine.runAgentLoop(
            "system prompt", history, message, tools, config, "key", maxSteps,
            [&](const TanuAgentStepRecord& step) { host.steps.push_back(step); },
            [&](const TanuAgentToolCall& call) {
                // Recorded before the result is produced, so a call that cancels or ends the run
                // still shows up.
                host.ran.push_back(call.id);
                return host.result(call);
            },
            isCancelled);
    }
    // The index counts requests from zero, and at() throws if the loop sent fewer than expected.
    Json::Array messagesOf(std::size_t request) const
    {
        return Json::parse(server.requests().at(request).body).find("messages")->asArray();
    }
};

TanuAgentChatMessage historyMessage(TanuAgentChatMessage::Role role, std::string text, bool isError = false)
{
    return TanuAgentChatMessage(Uuid::random(), role, std::move(text), {}, isError, std::chrono::system_clock::now());
}

} // namespace

TEST(TanuAgentLoopTest, NativeCallsRunInOrderAndTheirResultsGoBack)
{
    Loop loop;
    loop.server.script({calls({{"c1", "click"}, {"c2", "read"}}, "Working"), text("  All done.\n")});
    // The final answer is trimmed.
    EXPECT_EQ(loop.run("do it"), "All done.");
    EXPECT_EQ(loop.host.ran, (std::vector<std::string>{"c1", "c2"}));
    ASSERT_EQ(loop.host.steps.size(), 2u);
    EXPECT_EQ(loop.host.steps[0].toolName, "click");
    EXPECT_EQ(loop.host.steps[0].summary, "click(target=@e1)");
    EXPECT_TRUE(loop.host.steps[1].ok);
    // Stamped with the real clock, the steps and a conversation holding them
    // read back equal from their coded form.
    for (const auto& step : loop.host.steps)
        EXPECT_EQ(TanuAgentStepRecord::decode(Json::parse(step.encoded().dump())), step);
    TanuAgentChatMessage answer(Uuid::random(), TanuAgentChatMessage::Role::assistant, "All done.", loop.host.steps,
                                false, std::chrono::system_clock::now());
    EXPECT_EQ(TanuAgentChatMessage::decode(Json::parse(answer.encoded().dump())), answer);
    auto second = loop.messagesOf(1);
    // The system prompt, the user message, the assistant turn with its calls, and one result for
    // each of the two calls.
    ASSERT_EQ(second.size(), 5u);
    EXPECT_EQ(*second[0].stringMember("role"), "system");
    EXPECT_EQ(*second[1].stringMember("content"), "do it");
    EXPECT_EQ(*second[2].stringMember("content"), "Working");
    EXPECT_EQ(second[2].find("tool_calls")->size(), 2u);
    EXPECT_EQ(*second[3].stringMember("role"), "tool");
    // Each result names the call it answers, in the order the calls were made.
    EXPECT_EQ(*second[3].stringMember("tool_call_id"), "c1");
    EXPECT_EQ(*second[3].stringMember("content"), "did click");
    EXPECT_EQ(*second[4].stringMember("tool_call_id"), "c2");
    // The tools are offered on every turn.
    EXPECT_NE(loop.server.requests()[1].body.find("\"tools\""), std::string::npos);
}

TEST(TanuAgentLoopTest, CallsWrittenInTheTextGoBackAsUserMessagesAndLongOutputIsCut)
{
    Loop loop;
    const std::string written = "Sure.\n```json\n{\"tool\":\"read\",\"arguments\":{}}\n```";
    // The empty third reply ends the run, and the loop then answers "Done." so the caller does not
    // get an empty string.
    loop.server.script({text(written), text(written), text("")});
    int calls = 0;
    loop.host.result = [&](const TanuAgentToolCall&) {
        // Tests both sides of the limit: the first result is one character too long and is cut,
        // the second fits exactly.
        return TanuAgentToolResult{true, std::string(++calls == 1 ? 6001 : 6000, 'x'), false};
    };
    EXPECT_EQ(loop.run("read it"), "Done.");
    auto second = loop.messagesOf(1);
    EXPECT_EQ(*second[2].stringMember("role"), "assistant");
    EXPECT_EQ(*second[2].stringMember("content"), written);
    // The result of a call written in the text goes back in the user role with a heading naming
    // the tool, not in the tool role used for native calls.
    EXPECT_EQ(*second[3].stringMember("role"), "user");
    EXPECT_EQ(*second[3].stringMember("content"),
              "[Tool result for read]:\n" + std::string(6000, 'x') + "\n…[truncated]");
    auto third = loop.messagesOf(2);
    // Index 5 follows the system prompt, the user message, the first assistant and result pair,
    // and the second assistant message. Exactly 6000 characters pass without the truncation mark.
    EXPECT_EQ(*third[5].stringMember("content"), "[Tool result for read]:\n" + std::string(6000, 'x'));
}

TEST(TanuAgentLoopTest, HistoryKeepsTheLastTenUsefulMessagesCut)
{
    Loop loop;
    loop.server.script({text("ok")});
    // Twelve messages in all. The window of ten is taken first, which drops the two oldest, and
    // then the failed and the blank one are removed. Filtering first would leave exactly ten and
    // let the old messages back in.
    std::vector<TanuAgentChatMessage> history;
    history.push_back(historyMessage(TanuAgentChatMessage::Role::user, "too old"));
    history.push_back(historyMessage(TanuAgentChatMessage::Role::user, "too old as well"));
    history.push_back(historyMessage(TanuAgentChatMessage::Role::user, std::string(3000, 'h')));
    history.push_back(historyMessage(TanuAgentChatMessage::Role::assistant, "failed", true));
    history.push_back(historyMessage(TanuAgentChatMessage::Role::assistant, " \n "));
    for (int i = 0; i < 7; ++i)
        history.push_back(historyMessage(
            i % 2 ? TanuAgentChatMessage::Role::assistant : TanuAgentChatMessage::Role::user, "m" + std::to_string(i)));
    EXPECT_EQ(loop.run("", 6, history), "ok");
    auto sent = loop.messagesOf(0);
    // The system prompt, the eight history messages that remain, and the new user message.
    ASSERT_EQ(sent.size(), 1u + 8u + 1u);
    // Long history is cut to 2400 characters with no truncation mark, unlike tool output.
    EXPECT_EQ(*sent[1].stringMember("content"), std::string(2400, 'h'));
    EXPECT_EQ(*sent[3].stringMember("role"), "assistant");
    EXPECT_EQ(*sent[8].stringMember("content"), "m6");
    EXPECT_EQ(*sent[9].stringMember("role"), "user");
    // The new message is sent even when empty; only blank history entries are dropped.
    EXPECT_EQ(*sent[9].stringMember("content"), "");
}

TEST(TanuAgentLoopTest, AToolThatNeedsTheUserEndsTheRunAfterTheTurn)
{
    Loop loop;
    loop.server.script({calls({{"c1", "click"}, {"c2", "read"}})});
    loop.host.result = [](const TanuAgentToolCall& call) {
        return call.name == "click" ? TanuAgentToolResult{true, "Please sign in first.", true}
                                    : TanuAgentToolResult{true, "read", false};
    };
    // The text of the tool that needs the user becomes the answer of the run.
    EXPECT_EQ(loop.run("go"), "Please sign in first.");
    // The second call of the same turn still runs, but no further request is sent.
    EXPECT_EQ(loop.host.ran.size(), 2u);
    EXPECT_EQ(loop.server.requestCount(), 1u);
}

TEST(TanuAgentLoopTest, TheTurnBudgetIsClamped)
{
    const std::string limit = "Reached maximum tool steps for this turn. Ask a follow-up to continue.";
    // Pairs of requested and effective turns: 0 is raised to 1, 1 stays, and 20 is lowered to 14.
    for (auto [maxSteps, requests] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{20, 14}}) {
        Loop loop;
        std::vector<ScriptedReply> replies;
        // More replies than the highest budget, so it is the limit that ends the run and not a
        // lack of replies.
        for (int i = 0; i < 20; ++i)
            replies.push_back(calls({{"c" + std::to_string(i), "click"}}));
        loop.server.script(replies);
        EXPECT_EQ(loop.run("loop", maxSteps), limit);
        EXPECT_EQ(loop.server.requestCount(), static_cast<std::size_t>(requests)) << maxSteps;
        // Each turn holds one call, so equal counts show that the calls of the last permitted turn
        // are still run.
        EXPECT_EQ(loop.host.ran.size(), static_cast<std::size_t>(requests)) << maxSteps;
    }
}

TEST(TanuAgentLoopTest, ToolsThatWereNotOfferedAreNeverRun)
{
    Loop loop;
    // A page told the model to call a tool the host never offered.
    loop.server.script({calls({{"c1", "delete_account"}}), text("{\"tool\": \"transfer_money\"}"), text("Stopped.")});
    EXPECT_EQ(loop.run("summarise the page"), "Stopped.");
    EXPECT_TRUE(loop.host.ran.empty());
    ASSERT_EQ(loop.host.steps.size(), 2u);
    // A refused call is still reported to the host, as a failed step.
    EXPECT_FALSE(loop.host.steps[0].ok);
    auto second = loop.messagesOf(1);
    // The refusal goes back as the tool's result and lists the offered tools, so the model can
    // correct itself and the run continues.
    EXPECT_EQ(*second.back().stringMember("content"), "Unknown tool \"delete_account\". Available tools: click, read.");
    auto third = loop.messagesOf(2);
    EXPECT_EQ(third.back().stringMember("content")->rfind("[Tool result for transfer_money]:\nUnknown tool", 0), 0u);
}

TEST(TanuAgentLoopTest, CancellationBetweenCallsAndDuringARequest)
{
    {
        Loop loop;
        loop.server.script({calls({{"c1", "click"}, {"c2", "read"}})});
        std::atomic<bool> stop = false;
        // Stops the run from inside the first tool, so the flag has to be checked again before the
        // second call.
        loop.host.result = [&](const TanuAgentToolCall&) {
            stop = true;
            return TanuAgentToolResult{true, "x", false};
        };
        try {
            loop.run("go", 6, {}, [&] { return stop.load(); });
            ADD_FAILURE();
        } catch (const HttpError& error) {
            EXPECT_EQ(error.kind(), HttpErrorKind::cancelled);
        }
        EXPECT_EQ(loop.host.ran, std::vector<std::string>{"c1"});
    }
    {
        Loop loop;
        // The handler holds its answer for five seconds, so the request is still waiting when the
        // flag is set after 200 milliseconds.
        loop.server.route("POST", "/v1/chat/completions", [&](const httplib::Request&, httplib::Response& response) {
            loop.server.pause(std::chrono::seconds(5));
            response.set_content(R"({"response":"late"})", "application/json");
        });
        // Atomic because the canceller thread writes it while the loop polls it from this one.
        std::atomic<bool> stop = false;
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            stop = true;
        });
        auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(loop.run("go", 6, {}, [&] { return stop.load(); }), HttpError);
        // Ending well before the five seconds shows that the pending request was abandoned, not
        // waited out.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        // The thread refers to stop, and destroying a thread that is still joinable ends the
        // program, so it is joined before the scope closes.
        canceller.join();
    }
}
