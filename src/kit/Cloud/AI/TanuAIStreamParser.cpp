/*
 * Cuts arriving bytes into lines and turns a line into at most one text piece. pending_ carries an
 * unfinished line from one feed() to the next; finish() hands over what is left there, so it
 * belongs after the last feed(). Both pass whole lines to line(), which picks the format by
 * provider and sets ended_ at the end marker.
 */
#include "kit/Cloud/AI/TanuAIStreamParser.h"

#include "kit/Cloud/AI/TanuAIClient.h"
#include "kit/Cloud/AI/TanuAIClientError.h"
#include "platform/json/Json.h"
#include "platform/unicode/Unicode.h"

namespace tanu::kit {

using platform::Json;

namespace {

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

void TanuAIStreamParser::feed(std::string_view bytes, std::vector<std::string>& pieces)
{
    // ended_ is tested again after each line, so bytes behind the marker in the same chunk are
    // dropped too.
    while (!bytes.empty() && !ended_) {
        auto end = bytes.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            if (pending_.size() + bytes.size() > maxLineBytes)
                throw TanuAIClientError::responseTooLarge(static_cast<std::int64_t>(maxLineBytes));
            pending_.append(bytes);
            return;
        }
        // Carried-over and new bytes count together, and the test comes before the append, so
        // pending_ cannot grow past the limit.
        if (pending_.size() + end > maxLineBytes)
            throw TanuAIClientError::responseTooLarge(static_cast<std::int64_t>(maxLineBytes));
        pending_.append(bytes.substr(0, end));
        // One end character is removed. In a "\r\n" pair the second one yields an empty line,
        // which line() skips, even when the pair is split between two chunks.
        bytes.remove_prefix(end + 1);
        std::string text = std::move(pending_);
        pending_.clear();
        line(text, pieces);
    }
}

void TanuAIStreamParser::finish(std::vector<std::string>& pieces)
{
    if (ended_ || pending_.empty())
        return;
    std::string text = std::move(pending_);
    pending_.clear();
    line(text, pieces);
}

void TanuAIStreamParser::line(std::string_view raw, std::vector<std::string>& pieces)
{
    auto text = platform::unicode::trimmed(raw);
    if (text.empty())
        return;
    if (provider_ == TanuAIProvider::ollamaLocal) {
        auto object = TanuAIClient::parseJSONObject(text);
        if (!object)
            return;
        // The text is taken before "done" is looked at, so a last object that carries both still
        // delivers its text.
        if (auto delta = TanuAIClient::extractOllamaStreamDelta(*object); delta && !delta->empty())
            pieces.push_back(std::move(*delta));
        if (const Json* done = object->find("done"); done && done->isBool() && done->asBool())
            ended_ = true;
        return;
    }
    if (text.front() == ':' || startsWith(text, "event:") || startsWith(text, "id:") || startsWith(text, "retry:"))
        return;
    std::string payload;
    if (startsWith(text, "data:"))
        payload = platform::unicode::trimmed(std::string_view(text).substr(5));
    else if (text.front() == '{')
        payload = text;
    else
        return;
    if (payload == "[DONE]") {
        ended_ = true;
        return;
    }
    auto object = TanuAIClient::parseJSONObject(payload);
    if (!object)
        return;
    // Merged before the text is looked for, so an event with billing values and no text still
    // counts.
    if (provider_ == TanuAIProvider::tanuforgeCredits)
        balance_.merge(TanuAIClient::extractBillingBalance(nullptr, &*object));
    if (auto delta = TanuAIClient::extractOpenAIStreamDelta(*object); delta && !delta->empty())
        pieces.push_back(std::move(*delta));
}

} // namespace tanu::kit
