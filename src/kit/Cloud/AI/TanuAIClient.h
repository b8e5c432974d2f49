#pragma once

#include "kit/Cloud/AI/TanuAIBillingBalance.h"
#include "kit/Cloud/AI/TanuAIConfig.h"
#include "kit/Cloud/AI/TanuAIStream.h"
#include "platform/http/HttpClient.h"
#include "platform/json/Json.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::kit {

// What the client takes from the user's account for the credits gateway; a
// missing function reads TanuCreditsAccountManager::shared().
struct TanuAIAccountAccess {
    // The saved account token of the current gateway; nothing when none is saved.
    std::function<std::optional<std::string>()> savedToken;
    // The "X-Tanuvox-App" value: program name, "/", version, " Linux".
    std::function<std::string()> appHeader;
};

// Sends one chat request (a system prompt and a user prompt) to the back end
// a TanuAIConfig names and returns the reply: the OpenAI-compatible
// chat-completions form for openAI and the credits gateway, the Ollama chat
// form for the local server. For the credits gateway the live balance that
// comes with each answer goes to the billing callback, else to
// TanuAIBillingSink (the account store on the main thread).
//
// Credentials: the local Ollama server and OpenAI-compatible servers on the
// loopback interface get no key; openAI elsewhere needs the caller's key;
// the gateway takes the caller's key, else the saved account token, which is
// sent only to an https address of the gateway's own origin (or loopback).
//
// The client holds no mutable state; copies may be used from any thread.
// complete() blocks: call it from a worker. It never retries.
class TanuAIClient {
  public:
    using BillingCallback = std::function<void(const TanuAIBillingBalance&)>;

    // Whole replies larger than this fail with TanuAIClientError::responseTooLarge.
    static constexpr std::size_t maxReplyBytes = 8u * 1024u * 1024u;
    // Bytes of an error answer read by the streamed form.
    static constexpr std::size_t maxStreamErrorBytes = 8192;

    explicit TanuAIClient(TanuAIAccountAccess account = {}, BillingCallback onBillingUpdate = {});

    // The reply text (possibly empty, when the provider sent empty content).
    // Throws TanuAIClientError (endpoint, key, error status, no reply text,
    // reply too large) and platform::HttpError for transport failures, a
    // time-out (90 s without a byte) or cancellation through isCancelled.
    std::string complete(const std::string& systemPrompt, const std::string& userPrompt, const TanuAIConfig& config,
                         const std::optional<std::string>& apiKey, const std::function<bool()>& isCancelled = {}) const;

    // The streamed form: returns at once; every failure, request building
    // included, ends the stream with the error. For the gateway the balance
    // is reported once, after the last event.
    TanuAIStream completeStreaming(const std::string& systemPrompt, const std::string& userPrompt,
                                   const TanuAIConfig& config, const std::optional<std::string>& apiKey) const;

    // The request both forms send. Throws invalidEndpoint or missingAPIKey.
    platform::HttpRequest buildRequest(const std::string& systemPrompt, const std::string& userPrompt,
                                       const TanuAIConfig& config, const std::optional<std::string>& apiKey,
                                       bool stream) const;

    // The error of a non-2xx answer; recognises the gateway's 402 refusals.
    static class TanuAIClientError parseHTTPError(int statusCode, std::string_view body);
    // The live balance from the gateway's billing object, else its headers.
    static TanuAIBillingBalance extractBillingBalance(const platform::HttpHeaders* headers,
                                                      const platform::Json* object);
    // A finite number from a JSON number, boolean or numeric text.
    static std::optional<double> parseFiniteDouble(const platform::Json* value);

    // Reply text readers of the two wire forms.
    static std::optional<std::string> extractNonStreamingContent(const platform::Json& object);
    static std::optional<std::string> extractOpenAIStreamDelta(const platform::Json& object);
    static std::optional<std::string> extractOllamaStreamDelta(const platform::Json& object);

    // The text parsed as JSON when it is an object; nothing otherwise.
    static std::optional<platform::Json> parseJSONObject(std::string_view text);

    // Whether the saved account token may go to this endpoint.
    static bool acceptsAccountToken(const std::string& endpointURL);

  private:
    void notifyBillingUpdate(const TanuAIBillingBalance& balance) const;

    TanuAIAccountAccess account_;
    BillingCallback onBillingUpdate_;
};

} // namespace tanu::kit
