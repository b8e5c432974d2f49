/*
 * Sends a system and a user prompt to a chat endpoint and returns the answer whole or as a stream.
 * Both paths build the request in buildRequest(), which settles the credential for the provider,
 * and both turn HTTP failures into client errors through parseHTTPError(). complete() sends on the
 * caller's thread and picks the text out of the JSON reply; completeStreaming() starts a producer
 * thread that feeds chunks to a parser and pushes the pieces to a shared state. With the credits
 * provider, a balance found in the reply goes to the client's callback or, without one, to
 * TanuAIBillingSink.
 */
#include "kit/Cloud/AI/TanuAIClient.h"

#include "kit/Cloud/AI/TanuAIBillingSink.h"
#include "kit/Cloud/AI/TanuAIClientError.h"
#include "kit/Cloud/AI/TanuAIStreamParser.h"
#include "kit/Cloud/AI/TanuURLOrigin.h"
#include "kit/Cloud/Account/TanuCreditsAccountManager.h"
#include "platform/unicode/Unicode.h"
#include "platform/unicode/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tanu::kit {

using platform::HttpClient;
using platform::HttpError;
using platform::HttpErrorKind;
using platform::HttpHeaders;
using platform::HttpRequest;
using platform::Json;
namespace unicode = platform::unicode;

namespace {

constexpr std::size_t kErrorMessageGraphemes = 300;

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

// Treats a missing key and a value of another type alike, and passes a null object through, so
// lookups can be chained without checks.
const Json* objectMember(const Json* object, std::string_view key)
{
    if (!object)
        return nullptr;
    const Json* value = object->find(key);
    return value && value->isObject() ? value : nullptr;
}

std::optional<std::string> stringMember(const Json* object, std::string_view key)
{
    if (!object)
        return std::nullopt;
    if (const std::string* value = object->stringMember(key))
        return *value;
    return std::nullopt;
}

// The provider's own error for a transfer that found nobody at its address;
// nothing for other transport failures.
std::optional<TanuAIClientError> unreachable(const HttpError& error, const std::string& endpointURL)
{
    if (error.kind() != HttpErrorKind::cannotConnect && error.kind() != HttpErrorKind::cannotResolveHost)
        return std::nullopt;
    auto origin = TanuURLOrigin::parse(endpointURL);
    if (!origin)
        return std::nullopt;
    // The colon marks an IPv6 host; without brackets its last group would run into the port
    // number.
    std::string host = origin->host.find(':') != std::string::npos ? "[" + origin->host + "]" : origin->host;
    return TanuAIClientError::providerUnreachable(host + ":" + std::to_string(origin->port), origin->isLoopback());
}

} // namespace

TanuAIClient::TanuAIClient(TanuAIAccountAccess account, BillingCallback onBillingUpdate)
    : account_(std::move(account)), onBillingUpdate_(std::move(onBillingUpdate))
{
    // Only a missing function gets the default, and it reads the token when a request is built,
    // not when the client is made.
    if (!account_.savedToken)
        account_.savedToken = [] { return TanuCreditsAccountManager::shared().savedToken(); };
    if (!account_.appHeader)
        account_.appHeader = [] { return TanuCreditsAccountManager::currentAppHeader(); };
}

// Parse errors and valid JSON that is not an object, such as an array or a bare number, both give
// nullopt, so callers need no catch of their own.
std::optional<Json> TanuAIClient::parseJSONObject(std::string_view text)
{
    try {
        auto json = Json::parse(text);
        if (json.isObject())
            return json;
    } catch (const platform::JsonError&) {
    }
    return std::nullopt;
}

// A loopback endpoint passes with any scheme. Any other must be HTTPS and share the gateway's
// origin, and for those a gateway URL that does not parse means false.
bool TanuAIClient::acceptsAccountToken(const std::string& endpointURL)
{
    auto endpoint = TanuURLOrigin::parse(endpointURL);
    if (!endpoint)
        return false;
    if (endpoint->isLoopback())
        return true;
    auto gateway = TanuURLOrigin::parse(TanuCreditsAccountManager::resolvedGatewayURL(std::nullopt));
    return endpoint->isHTTPS() && gateway && *gateway == *endpoint;
}

// Throws before anything is sent: invalidEndpoint for an address that does not parse,
// missingAPIKey when the provider needs a credential and none can be used. complete() passes these
// on to its caller, while completeStreaming() delivers them through the stream.
HttpRequest TanuAIClient::buildRequest(const std::string& systemPrompt, const std::string& userPrompt,
                                       const TanuAIConfig& config, const std::optional<std::string>& apiKey,
                                       bool stream) const
{
    auto endpoint = TanuURLOrigin::parse(config.endpointURL);
    if (!endpoint)
        throw TanuAIClientError::invalidEndpoint();

    std::optional<std::string> key;
    if (apiKey) {
        // A key of nothing but whitespace counts as no key, so the credits provider then falls
        // back to the account token.
        auto trimmed = unicode::trimmed(*apiKey);
        if (!trimmed.empty())
            key = std::move(trimmed);
    }
    std::optional<std::string> credential;
    switch (config.provider) {
    // A key passed for this provider is ignored, and no Authorization header is sent.
    case TanuAIProvider::ollamaLocal:
        break;
    case TanuAIProvider::openAI:
        // A compatible server on this machine needs no key.
        if (!key && !endpoint->isLoopback())
            throw TanuAIClientError::missingAPIKey();
        credential = key;
        break;
    case TanuAIProvider::tanuforgeCredits:
        if (key) {
            credential = key;
        } else {
            auto token = account_.savedToken();
            // The account token goes only to the gateway itself.
            if (!token || token->empty() || !acceptsAccountToken(config.endpointURL))
                throw TanuAIClientError::missingAPIKey();
            credential = token;
        }
        break;
    }

    HttpRequest request;
    request.method = "POST";
    request.url = config.endpointURL;
    request.totalTimeout = std::chrono::milliseconds(0);
    request.idleTimeout = stream ? std::chrono::seconds(180) : std::chrono::seconds(90);
    // Holds for whole answers; completeStreaming() lifts it and bounds error bodies itself.
    request.maxResponseBytes = maxReplyBytes;
    request.headers.add("Content-Type", "application/json");
    if (stream && config.provider != TanuAIProvider::ollamaLocal)
        request.headers.add("Accept", "text/event-stream");
    if (credential)
        request.headers.add("Authorization", "Bearer " + *credential);
    if (config.provider == TanuAIProvider::tanuforgeCredits)
        request.headers.add("X-Tanuvox-App", account_.appHeader());

    Json body = Json::object();
    body.set("model", config.model);
    Json system = Json::object();
    system.set("role", "system");
    system.set("content", systemPrompt);
    Json user = Json::object();
    user.set("role", "user");
    user.set("content", userPrompt);
    body.set("messages", Json::Array{system, user});
    // Ollama streams unless told otherwise, so a whole answer needs an explicit false there; the
    // other providers get no stream field for one.
    if (stream)
        body.set("stream", true);
    else if (config.provider == TanuAIProvider::ollamaLocal)
        body.set("stream", false);
    request.body = body.dump({.sortKeys = false, .escapeSlashes = false});
    return request;
}

std::string TanuAIClient::complete(const std::string& systemPrompt, const std::string& userPrompt,
                                   const TanuAIConfig& config, const std::optional<std::string>& apiKey,
                                   const std::function<bool()>& isCancelled) const
{
    HttpRequest request = buildRequest(systemPrompt, userPrompt, config, apiKey, false);
    request.isCancelled = isCancelled;
    platform::HttpResponse response;
    try {
        response = HttpClient::send(request);
    } catch (const HttpError& error) {
        // Only an oversized reply and an unreachable provider become a TanuAIClientError here;
        // other transport errors, cancellation included, leave as the HttpError they were.
        if (error.kind() == HttpErrorKind::tooLarge)
            throw TanuAIClientError::responseTooLarge(static_cast<std::int64_t>(maxReplyBytes));
        if (auto mapped = unreachable(error, config.endpointURL))
            throw *mapped;
        throw;
    }
    if (!isSuccess(response.status))
        throw parseHTTPError(response.status, response.body);
    auto object = parseJSONObject(response.body);
    // Reported before the text is looked at, so a reply without usable text still updates the
    // balance although the call ends in emptyResponse.
    if (config.provider == TanuAIProvider::tanuforgeCredits) {
        auto balance = extractBillingBalance(&response.headers, object ? &*object : nullptr);
        if (!balance.empty())
            notifyBillingUpdate(balance);
    }
    if (object)
        if (auto text = extractNonStreamingContent(*object))
            return *text;
    throw TanuAIClientError::emptyResponse();
}

void TanuAIClient::notifyBillingUpdate(const TanuAIBillingBalance& balance) const
{
    if (onBillingUpdate_)
        onBillingUpdate_(balance);
    else
        TanuAIBillingSink::deliver(balance);
}

// Tells a spent app budget (402 with app_budget_exceeded) from missing credits (any other 402) and
// from all other statuses. For the latter the text is the first non-empty one of message, code and
// raw body, cut by graphemes so that no character is split.
TanuAIClientError TanuAIClient::parseHTTPError(int statusCode, std::string_view body)
{
    std::string raw = platform::unicode::isValidUtf8(body) ? unicode::trimmed(body) : std::string();
    std::optional<std::string> code, message, app;
    if (auto object = parseJSONObject(body)) {
        const Json* errorObject = objectMember(&*object, "error");
        // The error member may be a plain string or an object. The first candidate present wins,
        // in this order: {"error":{"type":"a"},"code":"b"} gives "a".
        for (auto candidate : {stringMember(&*object, "error"), stringMember(errorObject, "code"),
                               stringMember(errorObject, "type"), stringMember(&*object, "code")})
            if (!code && candidate)
                code = candidate;
        message = stringMember(&*object, "message");
        if (!message)
            message = stringMember(errorObject, "message");
        app = stringMember(&*object, "app");
        if (!app)
            app = stringMember(errorObject, "app");
    }
    if (statusCode == 402) {
        // The search in the raw text also catches the marker in a body that is not a JSON object
        // or that keeps it under another key.
        bool budget = (code && unicode::lowercased(*code) == "app_budget_exceeded") ||
                      unicode::lowercased(raw).find("app_budget_exceeded") != std::string::npos;
        if (budget)
            return TanuAIClientError::appBudgetExceeded(app, message);
        return TanuAIClientError::insufficientCredits(message);
    }
    std::string text = message && !message->empty() ? *message : code && !code->empty() ? *code : raw;
    return TanuAIClientError::httpError(statusCode, unicode::graphemePrefix(text, kErrorMessageGraphemes));
}

// Accepts numbers, booleans as 1 or 0, and text that is a number from end to end: " 1.5 " gives
// 1.5, "12abc" gives nothing. Absent values, infinities and NaN give nullopt.
std::optional<double> TanuAIClient::parseFiniteDouble(const Json* value)
{
    if (!value)
        return std::nullopt;
    std::optional<double> number;
    if (value->isNumber())
        number = value->asDouble();
    else if (value->isBool())
        number = value->asBool() ? 1.0 : 0.0;
    else if (value->isString()) {
        auto text = unicode::trimmed(value->asString());
        double parsed = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // from_chars takes no leading "+"; accept it as a sign.
        if (!text.empty() && text.front() == '+' && text.size() > 1 && text[1] != '-' && text[1] != '+') {
            // The condition above keeps "+-5" out, which would otherwise be read as -5 once the
            // plus is skipped.
            auto r = std::from_chars(text.data() + 1, text.data() + text.size(), parsed);
            ptr = r.ptr;
            ec = r.ec;
        }
        if (!text.empty() && ec == std::errc() && ptr == text.data() + text.size())
            number = parsed;
    }
    if (number && std::isfinite(*number))
        return number;
    return std::nullopt;
}

// The body's billing object comes first and headers fill only the fields it left empty, each on
// its own, so one balance can mix both sources.
TanuAIBillingBalance TanuAIClient::extractBillingBalance(const HttpHeaders* headers, const Json* object)
{
    TanuAIBillingBalance balance;
    if (object && object->isObject() && object->size() > 0) {
        if (const Json* billing = objectMember(object, "tanuforge_billing")) {
            balance.availableUSD = parseFiniteDouble(billing->find("available_usd"));
            // Millionths of a dollar stand in when the dollar amount is absent: 2500000 becomes
            // 2.5. An amount of 0 is present and stays 0.
            if (!balance.availableUSD)
                if (auto micros = parseFiniteDouble(billing->find("available_micros")))
                    balance.availableUSD = *micros / 1'000'000.0;
            balance.creditsAvailable = parseFiniteDouble(billing->find("credits_available"));
        }
    }
    if (headers) {
        auto header = [&](std::string_view name) -> std::optional<double> {
            auto value = headers->value(name);
            if (!value)
                return std::nullopt;
            // Wrapping the text as a JSON string gives headers the same trimming, sign and
            // finiteness rules as body values.
            Json text(*value);
            return parseFiniteDouble(&text);
        };
        if (!balance.availableUSD)
            balance.availableUSD = header("X-Tanuvox-Available-Usd");
        if (!balance.creditsAvailable)
            balance.creditsAvailable = header("X-Tanuvox-Credits-Available");
    }
    return balance;
}

// Tries the reply shapes in order: choices[0].message.content as text or as parts, then a
// top-level message.content, then response. A shape that does not fit falls through to the next,
// and nullopt makes complete() throw emptyResponse.
std::optional<std::string> TanuAIClient::extractNonStreamingContent(const Json& object)
{
    if (const Json* choices = object.find("choices"); choices && choices->isArray() && choices->size() > 0) {
        const Json& first = choices->asArray().front();
        if (const Json* message = objectMember(&first, "message")) {
            if (const Json* content = message->find("content")) {
                if (content->isString())
                    return unicode::trimmed(content->asString());
                if (content->isArray()) {
                    std::string joined;
                    bool any = false;
                    for (const Json& part : content->asArray()) {
                        const std::string* text = part.isObject() ? part.stringMember("text") : nullptr;
                        if (!text)
                            continue;
                        // Parts "a" and "b" become two lines; parts without a text member, such as
                        // images, add no blank line.
                        if (any)
                            joined += '\n';
                        joined += *text;
                        any = true;
                    }
                    if (!joined.empty())
                        return unicode::trimmed(joined);
                }
            }
        }
    }
    if (const Json* message = objectMember(&object, "message"))
        if (const std::string* content = message->stringMember("content"))
            return unicode::trimmed(*content);
    if (const std::string* response = object.stringMember("response"))
        return unicode::trimmed(*response);
    return std::nullopt;
}

// Text is returned untrimmed and parts are joined without a separator, unlike in
// extractNonStreamingContent(): a delta is a fragment, and a space at its edge belongs to the
// answer.
std::optional<std::string> TanuAIClient::extractOpenAIStreamDelta(const Json& object)
{
    const Json* choices = object.find("choices");
    if (!choices || !choices->isArray() || choices->size() == 0)
        return std::nullopt;
    const Json& first = choices->asArray().front();
    if (!first.isObject())
        return std::nullopt;
    if (const Json* delta = objectMember(&first, "delta")) {
        if (const Json* content = delta->find("content")) {
            if (content->isString())
                return content->asString();
            if (content->isArray()) {
                std::string joined;
                for (const Json& part : content->asArray())
                    if (const std::string* text = part.isObject() ? part.stringMember("text") : nullptr)
                        joined += *text;
                if (joined.empty())
                    return std::nullopt;
                return joined;
            }
        }
    }
    if (const Json* message = objectMember(&first, "message"))
        if (const std::string* content = message->stringMember("content"))
            return *content;
    if (const std::string* text = first.stringMember("text"))
        return *text;
    return std::nullopt;
}

// Ollama's chat replies carry message.content and its generate replies carry response, so either
// form works; fragments stay untrimmed here too.
std::optional<std::string> TanuAIClient::extractOllamaStreamDelta(const Json& object)
{
    if (const Json* message = objectMember(&object, "message"))
        if (const std::string* content = message->stringMember("content"))
            return *content;
    if (const std::string* response = object.stringMember("response"))
        return *response;
    return std::nullopt;
}

} // namespace tanu::kit

namespace tanu::kit {

// Returns without waiting for the network. Everything from building the request onwards runs on
// the producer thread, and each path there ends in a call to finish(), which is how the consumer
// learns of the end or the error.
TanuAIStream TanuAIClient::completeStreaming(const std::string& systemPrompt, const std::string& userPrompt,
                                             const TanuAIConfig& config, const std::optional<std::string>& apiKey) const
{
    auto state = std::make_shared<TanuAIStream::State>();
    // The thread works on copies, so the client object and the arguments may go away while the
    // stream runs.
    TanuAIClient client = *this;
    state->producer = std::thread([state, client, systemPrompt, userPrompt, config, apiKey] {
        const bool credits = config.provider == TanuAIProvider::tanuforgeCredits;
        TanuAIStreamParser parser(config.provider);
        std::vector<std::string> pieces;
        int status = 0;
        std::string errorBody;
        try {
            HttpRequest request = client.buildRequest(systemPrompt, userPrompt, config, apiKey, true);
            request.maxResponseBytes = static_cast<std::size_t>(-1);
            request.isCancelled = [&] { return state->stopped.load(); };
            HttpClient::stream(
                request,
                [&](const platform::HttpResponseHead& head) {
                    status = head.status;
                    if (credits && isSuccess(status))
                        parser.balance() = extractBillingBalance(&head.headers, nullptr);
                    return !state->stopped.load();
                },
                [&](std::string_view chunk) {
                    if (state->stopped)
                        return false;
                    if (!isSuccess(status)) {
                        // The body never grows past the cap, so the subtraction cannot wrap below
                        // zero; a full buffer asks for the transfer to end.
                        errorBody.append(chunk.substr(0, maxStreamErrorBytes - errorBody.size()));
                        return errorBody.size() < maxStreamErrorBytes;
                    }
                    parser.feed(chunk, pieces);
                    state->push(pieces);
                    return !parser.ended();
                });
            // A stop by the consumer ends here as a normal finish, with no leftover text and no
            // balance report.
            if (state->stopped)
                return state->finish();
            if (!isSuccess(status))
                return state->finish(std::make_exception_ptr(parseHTTPError(status, errorBody)));
            parser.finish(pieces);
            state->push(pieces);
            // Comes after the last push because the report may block until the main thread has run
            // the receiver; the text has been handed over by then, and the end of the stream
            // follows.
            if (credits && !parser.balance().empty())
                client.notifyBillingUpdate(parser.balance());
            state->finish();
        } catch (const HttpError& error) {
            // Only the consumer's own stop is a normal end; a broken transfer is an error.
            if (error.kind() == HttpErrorKind::cancelled && state->stopped)
                return state->finish();
            if (auto mapped = unreachable(error, config.endpointURL))
                return state->finish(std::make_exception_ptr(*mapped));
            state->finish(std::current_exception());
        } catch (...) {
            // Carries everything else to the consumer, such as the errors thrown by
            // buildRequest(); an exception leaving the thread function would end the program.
            state->finish(std::current_exception());
        }
    });
    return TanuAIStream(state);
}

} // namespace tanu::kit
