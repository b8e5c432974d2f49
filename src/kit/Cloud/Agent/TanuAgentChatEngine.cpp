/*
 * Runs a chat with a language model that may call tools, until it answers in plain text, a tool
 * asks for the user, or the turn limit is reached. The loop keeps a growing conversation and sends
 * it whole each turn through sendSingleTurn, which picks the credentials and reads several reply
 * shapes. Tool calls come from the reply's native list or, failing that, from JSON in its text;
 * their results are appended so the next turn can build on them. The engine keeps no conversation
 * between runs: the caller passes the history in, and the members hold just account access and the
 * billing callback.
 */
#include "kit/Cloud/Agent/TanuAgentChatEngine.h"

#include "kit/Cloud/AI/TanuAIBillingSink.h"
#include "kit/Cloud/AI/TanuAIClientError.h"
#include "kit/Cloud/AI/TanuURLOrigin.h"
#include "kit/Cloud/Account/TanuCreditsAccountManager.h"
#include "kit/Localization/TanuText.h"
#include "platform/crypto/Uuid.h"
#include "platform/http/HttpClient.h"
#include "platform/unicode/Unicode.h"
#include "platform/unicode/Utf8.h"

#include <algorithm>
#include <set>

namespace tanu::kit {

using platform::HttpClient;
using platform::HttpError;
using platform::HttpErrorKind;
using platform::HttpRequest;
using platform::Json;
namespace unicode = platform::unicode;

namespace {

// These limits bound what is sent and shown. The three character limits count graphemes, not
// bytes, and the history ones apply to earlier messages, not to the system prompt or the new user
// message.
constexpr std::size_t historyMessages = 10;
constexpr std::size_t historyCharacters = 2400;
constexpr std::size_t fedOutputCharacters = 6000;
constexpr std::size_t summaryValueCharacters = 36;

// Gives null for a missing key and also for a value that is not an object, so replies of
// unexpected shape can be probed without exceptions.
const Json* member(const Json& object, const char* key)
{
    return object.isObject() ? object.find(key) : nullptr;
}

// An empty array passes, so a caller that needs the first element must test for emptiness itself.
// A null pointer gives false.
bool isListOfObjects(const Json* value)
{
    if (!value || !value->isArray())
        return false;
    return std::all_of(value->asArray().begin(), value->asArray().end(), [](const Json& e) { return e.isObject(); });
}

[[noreturn]] void throwCancelled()
{
    // Uses the HTTP error type with the cancelled kind, so a caller can handle a stop noticed
    // between steps like a cancelled request.
    throw HttpError(HttpErrorKind::cancelled, "", "The operation was cancelled.");
}

// Cutting at a grapheme boundary keeps UTF-8 sequences and combined characters whole.
std::string cutCharacters(const std::string& text, std::size_t count)
{
    return unicode::graphemeCount(text) > count ? unicode::graphemePrefix(text, count) : text;
}

Json message(const char* role, const std::string& content)
{
    Json json = Json::object();
    json.set("role", role);
    json.set("content", content);
    return json;
}

// The words of a key: split at non-alphanumerics and at lower-to-upper steps.
std::vector<std::string> keyWords(const std::string& key)
{
    // Examples: "userPin" gives "user", "pin"; "card_pin2" gives "card", "pin2"; "APIKey" gives
    // the single word "apikey", because capitals in a row make no step. Bytes outside ASCII act as
    // separators.
    std::vector<std::string> words;
    std::string word;
    char previous = 0;
    for (char c : key) {
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        bool step = c >= 'A' && c <= 'Z' && previous >= 'a' && previous <= 'z';
        if (!alnum || step) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        }
        if (alnum)
            word += platform::unicode::asciiLowercased(c);
        previous = c;
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Keys whose values are never shown: secrets, credentials, one-time codes.
bool isSecretKey(const std::string& key)
{
    // Two tests follow. The first drops punctuation and searches for long fragments anywhere, so
    // "X-API-Key" becomes "xapikey" and matches "apikey". Bytes from 0x80 up are kept, or the
    // non-ASCII fragment could not match.
    const std::string folded = unicode::lowercased(key);
    std::string squeezed;
    for (char c : folded)
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80)
            squeezed += c;
    for (const char* part :
         {"password", "passwd", "passphrase", "passcode", "secret", "token", "apikey", "authorization", "credential",
          "cookie", "privatekey", "cardnumber", "securitycode", "parola", "sifre", "şifre"})
        if (squeezed.find(part) != std::string::npos)
            return true;
    // These short names must be whole words; as fragments they would hide harmless keys, such as
    // "shipping" for "pin" or "author" for "auth".
    for (const auto& word : keyWords(key))
        for (const char* whole : {"pin", "otp", "cvv", "cvc", "ssn", "pwd", "auth", "bearer", "totp", "iban"})
            if (word == whole)
                return true;
    return false;
}

// Whether `needle` stands in `text` as a whole word or number (not inside a
// longer run of letters and digits).
bool containsWord(std::string_view text, std::string_view needle)
{
    auto isWordChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    // Moves on by one character after a rejected hit, so a later whole word is still found: "1234"
    // is rejected inside "12345" but found in "12345 1234".
    for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) {
        bool before = at > 0 && isWordChar(text[at - 1]);
        bool after = at + needle.size() < text.size() && isWordChar(text[at + needle.size()]);
        if (!before && !after)
            return true;
    }
    return false;
}

} // namespace

// The account functions and the callback may be empty; each use tests for that and falls back to
// the shared account manager or the billing sink.
TanuAgentChatEngine::TanuAgentChatEngine(TanuAIAccountAccess account, TanuAIClient::BillingCallback onBillingUpdate)
    : account_(std::move(account)), onBillingUpdate_(std::move(onBillingUpdate))
{
}

TanuAgentChatEngine::SingleTurnResult
TanuAgentChatEngine::sendSingleTurn(const Json::Array& messages, const Json::Array& tools, const TanuAIConfig& config,
                                    const std::optional<std::string>& apiKey, bool allowTools,
                                    const std::function<bool()>& isCancelled) const
{
    // The endpoint is checked before the credentials, so a malformed address is reported even when
    // the key is missing too.
    if (!TanuURLOrigin::parse(config.endpointURL))
        throw TanuAIClientError::invalidEndpoint();
    std::optional<std::string> key;
    if (apiKey) {
        // A key of blanks counts as no key, which for the credits provider means the saved account
        // token is tried.
        std::string trimmed = unicode::trimmed(*apiKey);
        if (!trimmed.empty())
            key = std::move(trimmed);
    }
    std::optional<std::string> token;
    // Decides which credential goes out. The local provider gets none, even if a key was passed
    // in; openAI needs the caller's key; the credits provider prefers that key and otherwise uses
    // the account's token.
    switch (config.provider) {
    case TanuAIProvider::ollamaLocal:
        break;
    case TanuAIProvider::openAI:
        if (!key)
            throw TanuAIClientError::missingAPIKey();
        token = key;
        break;
    case TanuAIProvider::tanuforgeCredits:
        if (key) {
            token = key;
        } else {
            auto saved = account_.savedToken ? account_.savedToken() : TanuCreditsAccountManager::shared().savedToken();
            // The account's token goes only to the gateway itself.
            if (!saved || saved->empty() || !TanuAIClient::acceptsAccountToken(config.endpointURL))
                throw TanuAIClientError::missingAPIKey();
            token = saved;
        }
        break;
    }

    HttpRequest request;
    request.method = "POST";
    request.url = config.endpointURL;
    request.totalTimeout = std::chrono::seconds(90);
    request.maxResponseBytes = TanuAIClient::maxReplyBytes;
    request.isCancelled = isCancelled;
    request.headers.add("Content-Type", "application/json");
    // For both providers that need it, the switch above has either set the token or thrown, so the
    // dereference holds a value.
    if (config.provider != TanuAIProvider::ollamaLocal)
        request.headers.add("Authorization", "Bearer " + *token);
    if (config.provider == TanuAIProvider::tanuforgeCredits)
        request.headers.add(TanuCreditsAccountManager::appHeaderName,
                            account_.appHeader ? account_.appHeader() : TanuCreditsAccountManager::currentAppHeader());
    Json body = Json::object();
    body.set("model", config.model);
    body.set("messages", messages);
    body.set("stream", false);
    // Without tools the member is left out altogether instead of being sent as an empty list.
    const bool sendTools = allowTools && !tools.empty();
    if (sendTools) {
        body.set("tools", tools);
        if (config.provider != TanuAIProvider::ollamaLocal)
            body.set("tool_choice", "auto");
    }
    request.body = body.dump({.sortKeys = false, .escapeSlashes = false});

    platform::HttpResponse response = HttpClient::send(request);
    if (response.status < 200 || response.status > 299) {
        // A local model without tool support may answer 400 with a text that mentions tools; the
        // turn is then repeated without them. The repeat passes allowTools as false, which makes
        // this condition fail, so there is at most one repeat. The model can still ask for a tool
        // through JSON in its text.
        if (config.provider == TanuAIProvider::ollamaLocal && allowTools && response.status == 400 &&
            unicode::isValidUtf8(response.body) && unicode::lowercased(response.body).find("tool") != std::string::npos)
            return sendSingleTurn(messages, {}, config, apiKey, false, isCancelled);
        throw TanuAIClient::parseHTTPError(response.status, response.body);
    }
    // A body that is not JSON throws JsonError from here to the caller; valid JSON that is no
    // object counts as an empty response.
    Json object = Json::parse(response.body);
    if (!object.isObject())
        throw TanuAIClientError::emptyResponse();
    if (config.provider == TanuAIProvider::tanuforgeCredits) {
        // Done before the reply is interpreted, so the balance is passed on even if the answer
        // turns out to hold nothing usable.
        auto balance = TanuAIClient::extractBillingBalance(&response.headers, &object);
        if (!balance.empty()) {
            if (onBillingUpdate_)
                onBillingUpdate_(balance);
            else
                TanuAIBillingSink::deliver(balance);
        }
    }

    SingleTurnResult result;
    // Three reply shapes are tried in order: "choices" with a first message, a top-level
    // "message", and a bare "response" text. The first that fits decides, and just the first
    // choice is read.
    const Json* choices = member(object, "choices");
    if (isListOfObjects(choices) && !choices->asArray().empty() && member(choices->asArray().front(), "message") &&
        member(choices->asArray().front(), "message")->isObject()) {
        const Json& reply = *member(choices->asArray().front(), "message");
        const Json* content = member(reply, "content");
        if (content && content->isString()) {
            result.text = content->asString();
        } else if (isListOfObjects(content)) {
            // Content may also be a list of parts. Their texts are joined by line breaks, "a" and
            // "b" giving "a\nb", and parts without text are skipped. The flag, rather than a test
            // for an empty string, keeps the break after an empty first part.
            std::string joined;
            bool first = true;
            for (const auto& part : content->asArray())
                if (const Json* text = member(part, "text"); text && text->isString()) {
                    if (!first)
                        joined += "\n";
                    joined += text->asString();
                    first = false;
                }
            result.text = joined;
        }
        // A message with tool calls and no content is valid: the text just stays empty.
        std::tie(result.calls, result.rawToolCalls) = parseNativeToolCalls(reply);
        return result;
    }
    if (const Json* reply = member(object, "message"); reply && reply->isObject()) {
        if (const Json* content = member(*reply, "content"); content && content->isString())
            result.text = content->asString();
        std::tie(result.calls, result.rawToolCalls) = parseNativeToolCalls(*reply);
        return result;
    }
    if (const Json* text = member(object, "response"); text && text->isString()) {
        result.text = text->asString();
        return result;
    }
    throw TanuAIClientError::emptyResponse();
}

// Returns the calls in usable form together with the model's own list, which the loop sends back
// unchanged as the assistant's message. Both are empty when "tool_calls" is missing or is not a
// list of objects.
std::pair<std::vector<TanuAgentToolCall>, Json::Array> TanuAgentChatEngine::parseNativeToolCalls(const Json& message)
{
    std::pair<std::vector<TanuAgentToolCall>, Json::Array> result;
    const Json* list = member(message, "tool_calls");
    if (!isListOfObjects(list))
        return result;
    result.second = list->asArray();
    for (const auto& element : result.second) {
        const Json* function = member(element, "function");
        const Json* name = function ? member(*function, "name") : nullptr;
        if (!function || !function->isObject() || !name || !name->isString())
            continue;
        TanuAgentToolCall call;
        const Json* id = member(element, "id");
        call.id = id && id->isString() ? id->asString() : platform::Uuid::random().uuidString();
        call.name = name->asString();
        if (const Json* arguments = member(*function, "arguments")) {
            // Arguments may arrive as JSON text or as an object. Text that does not parse to an
            // object leaves them empty, and the call is still made, so the tool has to cope with
            // missing arguments.
            std::optional<Json> parsed;
            if (arguments->isString()) {
                try {
                    auto json = Json::parse(arguments->asString());
                    if (json.isObject())
                        parsed = std::move(json);
                } catch (const platform::JsonError&) {
                }
            }
            if (!parsed && arguments->isObject())
                parsed = *arguments;
            if (parsed)
                call.arguments = sendableMapFromJson(*parsed);
        }
        result.first.push_back(std::move(call));
    }
    return result;
}

std::optional<TanuAgentToolCall> TanuAgentChatEngine::parseFallbackJSONToolCall(std::string_view text)
{
    const std::string trimmed = unicode::trimmed(text);
    if (trimmed.find("\"tool\"") == std::string::npos)
        return std::nullopt;
    std::string candidate;
    // A fenced block may stand amid prose. Without one the whole trimmed text must run from '{' to
    // '}', so an answer that merely quotes such JSON in a sentence is not executed.
    const std::string open = "```json";
    auto start = trimmed.find(open);
    // The search starts behind the opening fence, whose own three backticks would otherwise be
    // found as the end.
    auto close = start == std::string::npos ? std::string::npos : trimmed.find("```", start + open.size());
    if (start != std::string::npos && close != std::string::npos) {
        candidate = unicode::trimmed(trimmed.substr(start + open.size(), close - start - open.size()));
    } else if (!trimmed.empty() && trimmed.front() == '{' && trimmed.back() == '}') {
        candidate = trimmed;
    } else {
        return std::nullopt;
    }
    Json object;
    try {
        object = Json::parse(candidate);
    } catch (const platform::JsonError&) {
        return std::nullopt;
    }
    if (!object.isObject())
        return std::nullopt;
    const Json* tool = object.find("tool");
    // A blank name is no call. Unlike here, wrong or missing arguments are tolerated below and
    // leave the argument map empty.
    if (!tool || !tool->isString() || unicode::trimmed(tool->asString()).empty())
        return std::nullopt;
    TanuAgentToolCall call;
    call.id = platform::Uuid::random().uuidString();
    call.name = unicode::trimmed(tool->asString());
    if (const Json* arguments = object.find("arguments"); arguments && arguments->isObject())
        call.arguments = sendableMapFromJson(*arguments);
    return call;
}

std::string TanuAgentChatEngine::summarizeCall(const TanuAgentToolCall& call)
{
    if (call.arguments.empty())
        return call.name;
    // Keys in code-point order (the map keeps them sorted by their bytes).
    std::string items;
    int shown = 0;
    for (const auto& [key, value] : call.arguments) {
        if (shown == 2)
            break;
        std::string text;
        if (isSecretKey(key)) {
            text = "\u2022\u2022\u2022\u2022";
        } else {
            // Arrays, objects and null have no text form and show as an ellipsis. A longer text
            // keeps 36 characters and gains an ellipsis to mark the cut.
            text = value.stringValue().value_or("\u2026");
            if (unicode::graphemeCount(text) > summaryValueCharacters)
                text = unicode::graphemePrefix(text, summaryValueCharacters) + "\u2026";
        }
        if (shown > 0)
            items += ", ";
        items += key + "=" + text;
        ++shown;
    }
    return call.name + "(" + items + ")";
}

std::string TanuAgentChatEngine::friendlyErrorMessage(const std::exception& error, TanuLanguage language)
{
    // Errors of known type are handled before any text is searched, because their meaning does not
    // depend on wording.
    if (const auto* client = dynamic_cast<const TanuAIClientError*>(&error))
        return client->localizedDescription(language);
    const std::string localServer = tanuText(
        "Could not reach your local AI server (Ollama / LM Studio). Start it or switch to Tanuforge Credits in AI "
        "Settings.",
        "Yerel AI motoruna (Ollama / LM Studio) ulaşılamadı. Uygulamanın açık olduğundan emin olun veya AI "
        "Ayarları'ndan Tanuforge Kredisi seçin.",
        language);
    const std::string authentication =
        tanuText("Authentication failed. Check your Tanuforge sign-in or API key in Settings → AI Assistant.",
                 "Kimlik doğrulama başarısız. Ayarlar → AI Asistan bölümünden Tanuforge oturumunuzu veya API "
                 "anahtarınızı kontrol edin.",
                 language);
    if (const auto* http = dynamic_cast<const HttpError*>(&error)) {
        // A refused connection to this machine is the local server not running.
        bool local = http->host() == "127.0.0.1" || http->host() == "localhost" || http->host() == "::1";
        if (http->kind() == HttpErrorKind::cannotConnect && local)
            return localServer;
    }
    const std::string description = error.what();
    // The lowered copy serves the matching; an error that fits no case is returned with its
    // original spelling.
    const std::string lower = unicode::lowercased(description);
    // Numbers are matched as whole words, so "1234" inside a longer number such as 512345 does not
    // trigger the hint.
    if (containsWord(lower, "11434") || containsWord(lower, "1234") ||
        lower.find("could not connect") != std::string::npos || lower.find("connection refused") != std::string::npos)
        return localServer;
    // Comes after the local-server test, which therefore wins when a text fits both. "HTTP 401"
    // matches here, "4012" does not.
    if (containsWord(lower, "401") || lower.find("unauthorized") != std::string::npos ||
        lower.find("invalid_api_key") != std::string::npos)
        return authentication;
    return description;
}

std::string
TanuAgentChatEngine::runAgentLoop(const std::string& systemPrompt, const std::vector<TanuAgentChatMessage>& history,
                                  const std::string& userMessage, const std::vector<TanuAgentToolDefinition>& tools,
                                  const TanuAIConfig& config, const std::optional<std::string>& apiKey, int maxSteps,
                                  const std::function<void(const TanuAgentStepRecord&)>& onToolStep,
                                  const std::function<TanuAgentToolResult(const TanuAgentToolCall&)>& executeTool,
                                  const std::function<bool()>& isCancelled) const
{
    // An empty function means the run cannot be cancelled.
    auto cancelled = [&] { return isCancelled && isCancelled(); };
    Json::Array conversation;
    conversation.push_back(message("system", systemPrompt));
    // With 25 messages the start is 15, so 15 to 24 are considered. The comparison is needed
    // because the sizes are unsigned: 4 - 10 would wrap to a huge index.
    const std::size_t first = history.size() > historyMessages ? history.size() - historyMessages : 0;
    for (std::size_t i = first; i < history.size(); ++i) {
        const auto& earlier = history[i];
        // Skipped entries still count toward the ten, so fewer may be sent. Leaving errors out
        // keeps the model from reading failure notices as conversation.
        if (earlier.isError || unicode::trimmed(earlier.text).empty())
            continue;
        conversation.push_back(message(earlier.role() == TanuAgentChatMessage::Role::assistant ? "assistant" : "user",
                                       cutCharacters(earlier.text, historyCharacters)));
    }
    conversation.push_back(message("user", userMessage));

    Json::Array toolDictionaries;
    // Names are stored and looked up in NFC, so a tool name with accents matches whether the model
    // writes it composed or decomposed.
    std::set<std::string> offered;
    for (const auto& tool : tools) {
        toolDictionaries.push_back(tool.toOpenAIDictionary());
        offered.insert(unicode::nfc(tool.name));
    }
    // At least one request is made even for 0 or a negative limit, and 50 is cut to 14.
    const int turns = std::clamp(maxSteps, 1, 14);

    for (int turn = 1; turn <= turns; ++turn) {
        if (cancelled())
            throwCancelled();
        auto reply = sendSingleTurn(conversation, toolDictionaries, config, apiKey, true, isCancelled);
        std::vector<TanuAgentToolCall> calls = reply.calls;
        // The text is searched only when the reply has no usable native call, so one request is
        // not carried out twice.
        if (calls.empty())
            if (auto fallback = parseFallbackJSONToolCall(reply.text))
                calls.push_back(std::move(*fallback));
        // A reply without calls ends the run, and a blank one becomes a short confirmation so the
        // caller never returns an empty answer to the user.
        if (calls.empty()) {
            std::string answer = unicode::trimmed(reply.text);
            return answer.empty() ? tanuText("Done.", "Tamamlandı.") : answer;
        }
        // Fixes the form for the whole turn. Tool messages with a call id must follow an assistant
        // message that carries "tool_calls"; a call found in the text has no such list, so the
        // exchange is kept as ordinary messages.
        const bool native = !reply.rawToolCalls.empty();
        if (native) {
            Json assistant = Json::object();
            assistant.set("role", "assistant");
            assistant.set("tool_calls", reply.rawToolCalls);
            if (!reply.text.empty())
                assistant.set("content", reply.text);
            conversation.push_back(std::move(assistant));
        } else {
            conversation.push_back(message("assistant", reply.text));
        }

        // Set by a tool that needs the user. The remaining calls of the same reply still run
        // first, and if several set it the last one wins.
        std::optional<std::string> humanAnswer;
        for (const auto& call : calls) {
            // Checked before each tool as well, so a cancel during one tool stops the next from
            // starting.
            if (cancelled())
                throwCancelled();
            TanuAgentToolResult result;
            if (offered.count(unicode::nfc(call.name))) {
                // Runs synchronously, and an exception from the tool leaves the loop and ends the
                // run; ordinary failures should come back as a result with ok false.
                result = executeTool(call);
            } else {
                // A name the host did not offer (perhaps text echoed from a
                // web page) is never run.
                std::string names;
                // The model gets the list of valid names as the tool's output and can correct
                // itself in the next turn. The attempt is still recorded as a failed step.
                for (const auto& tool : tools)
                    names += (names.empty() ? "" : ", ") + tool.name;
                result = {false,
                          "Unknown tool \"" + call.name + "\". Available tools: " + (names.empty() ? "none" : names) +
                              ".",
                          false};
            }
            // Exactly 6000 characters pass whole; from 6001 on the text is cut and marked, so the
            // model knows that something is missing. The full output is kept in the result.
            std::string fed = unicode::graphemeCount(result.output) > fedOutputCharacters
                                  ? unicode::graphemePrefix(result.output, fedOutputCharacters) + "\n\u2026[truncated]"
                                  : result.output;
            // Recorded after execution, so it carries the outcome, and reported before the next
            // call starts. The summary has secret-named values masked.
            TanuAgentStepRecord step{platform::Uuid::random(), call.name, summarizeCall(call), result.ok,
                                     TanuAgentStepRecord::now()};
            if (onToolStep)
                onToolStep(step);
            if (native) {
                Json tool = Json::object();
                tool.set("role", "tool");
                tool.set("tool_call_id", call.id);
                tool.set("name", call.name);
                tool.set("content", fed);
                conversation.push_back(std::move(tool));
            } else {
                // Without a call id the result goes back as a user message that names the tool.
                conversation.push_back(message("user", "[Tool result for " + call.name + "]:\n" + fed));
            }
            if (result.requiresHumanAction)
                humanAnswer = result.output;
        }
        // Returns the tool's uncut output directly, without asking the model to rephrase it.
        if (humanAnswer)
            return *humanAnswer;
    }
    // Reached when the last permitted turn still asked for tools. Those tools have run, but their
    // results are not sent to the model any more.
    return tanuText("Reached maximum tool steps for this turn. Ask a follow-up to continue.",
                    "Bu tur için maksimum araç adımına ulaşıldı. Devam etmek için yeni bir talimat verebilirsiniz.");
}

} // namespace tanu::kit
