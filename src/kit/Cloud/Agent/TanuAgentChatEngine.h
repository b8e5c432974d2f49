#pragma once

#include "kit/Cloud/AI/TanuAIClient.h"
#include "kit/Cloud/AI/TanuAIConfig.h"
#include "kit/Cloud/Agent/TanuAgentRecords.h"
#include "kit/Localization/TanuLanguage.h"
#include "platform/json/Json.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tanu::kit {

// A tool-calling agent over the AI client's three back ends: one chat turn
// with tools, the two ways a reply asks for a tool (the provider's native
// tool calls and a JSON object in the reply text), and the bounded loop that
// runs the calls through the host and feeds the results back.
//
// Every call blocks: run it on a worker. The engine holds no mutable state.
class TanuAgentChatEngine {
  public:
    // The saved account token and the application header for the credits
    // gateway, and where its live balance goes (the billing sink when empty).
    explicit TanuAgentChatEngine(TanuAIAccountAccess account = {}, TanuAIClient::BillingCallback onBillingUpdate = {});

    struct SingleTurnResult {
        std::string text;                     // the reply text, untrimmed
        std::vector<TanuAgentToolCall> calls; // the calls read from "tool_calls"
        platform::Json::Array rawToolCalls;   // "tool_calls" as the provider sent it
    };

    // One request with the conversation and (when allowed and not empty) the
    // tools. Throws TanuAIClientError (invalidEndpoint, missingAPIKey,
    // emptyResponse, a failed status), platform::JsonError for an answer that
    // is not JSON, platform::HttpError for transport failures and cancellation.
    // An Ollama model that refuses tools (400 mentioning "tool") is asked
    // once more without them.
    SingleTurnResult sendSingleTurn(const platform::Json::Array& messages, const platform::Json::Array& tools,
                                    const TanuAIConfig& config, const std::optional<std::string>& apiKey,
                                    bool allowTools, const std::function<bool()>& isCancelled = {}) const;

    // Answers one user message: asks the model, runs the tools it calls
    // (only tools that were offered; any other name gets an error result fed
    // back to the model), and asks again, at most maxSteps (1…14) times.
    // onToolStep and executeTool are called on this thread, one at a time.
    // Throws what a turn throws, and platform::HttpError (cancelled) when
    // isCancelled says stop before a request or a tool call.
    std::string runAgentLoop(const std::string& systemPrompt, const std::vector<TanuAgentChatMessage>& history,
                             const std::string& userMessage, const std::vector<TanuAgentToolDefinition>& tools,
                             const TanuAIConfig& config, const std::optional<std::string>& apiKey, int maxSteps,
                             const std::function<void(const TanuAgentStepRecord&)>& onToolStep,
                             const std::function<TanuAgentToolResult(const TanuAgentToolCall&)>& executeTool,
                             const std::function<bool()>& isCancelled = {}) const;

    // The calls of a reply message's "tool_calls" and that list unchanged.
    static std::pair<std::vector<TanuAgentToolCall>, platform::Json::Array>
    parseNativeToolCalls(const platform::Json& message);
    // A call written as a JSON object {"tool": …, "arguments": {…}} in the
    // reply text, bare or in a ```json fence.
    static std::optional<TanuAgentToolCall> parseFallbackJSONToolCall(std::string_view text);
    // "name(key=value, key=value)": the first two arguments by key; values of
    // keys that name secrets (password, token, API key, PIN, CVV …) masked.
    static std::string summarizeCall(const TanuAgentToolCall& call);
    // The text to show for a failed agent run.
    static std::string friendlyErrorMessage(const std::exception& error, TanuLanguage language);

  private:
    TanuAIAccountAccess account_;
    TanuAIClient::BillingCallback onBillingUpdate_;
};

} // namespace tanu::kit
