#pragma once

#include "kit/Cloud/AI/TanuAIBillingBalance.h"
#include "kit/Cloud/AI/TanuAIProvider.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::kit {

// Reads a streamed chat reply as it arrives: server-sent events for the
// OpenAI-compatible services and the credits gateway, one JSON object per
// line for the local Ollama server. Lines end at a line feed, a carriage
// return or both; lines and payloads that carry no text are skipped.
class TanuAIStreamParser {
  public:
    // A longer line (an answer that never ends its line) fails with
    // TanuAIClientError::responseTooLarge.
    static constexpr std::size_t maxLineBytes = 1024 * 1024;

    explicit TanuAIStreamParser(TanuAIProvider provider) : provider_(provider) {}

    // Appends each text piece of the complete lines in `bytes` to `pieces`.
    // After the end marker ("[DONE]", or "done": true) further bytes are ignored.
    void feed(std::string_view bytes, std::vector<std::string>& pieces);
    // The body ended: reads a last line that had no line end.
    void finish(std::vector<std::string>& pieces);

    // The end marker was seen.
    bool ended() const { return ended_; }
    // For the credits gateway: the balance kept so far (each event's billing
    // values replace the kept ones).
    TanuAIBillingBalance& balance() { return balance_; }

  private:
    void line(std::string_view text, std::vector<std::string>& pieces);

    TanuAIProvider provider_;
    std::string pending_;
    bool ended_ = false;
    TanuAIBillingBalance balance_;
};

} // namespace tanu::kit
