#pragma once

#include "kit/Cloud/Agent/AnySendableValue.h"
#include "platform/crypto/Uuid.h"
#include "platform/json/Json.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::kit {

// A tool the model may call, as the host describes it.
struct TanuAgentToolDefinition {
    std::string name;
    std::string description;
    AnySendableMap parametersJSON; // the members of the parameter schema object

    // {"type": "function", "function": {"name", "description", "parameters"}}.
    platform::Json toOpenAIDictionary() const;

    friend bool operator==(const TanuAgentToolDefinition&, const TanuAgentToolDefinition&) = default;
};

// One call of a tool that the model requested.
struct TanuAgentToolCall {
    std::string id;
    std::string name;
    AnySendableMap arguments;

    friend bool operator==(const TanuAgentToolCall&, const TanuAgentToolCall&) = default;
};

// What the host's tool executor returns for one call.
struct TanuAgentToolResult {
    bool ok = false;
    std::string output;
    bool requiresHumanAction = false;

    friend bool operator==(const TanuAgentToolResult&, const TanuAgentToolResult&) = default;
};

// The record of one executed tool step; `id` is its identity.
struct TanuAgentStepRecord {
    platform::Uuid id;
    std::string toolName;
    std::string summary;
    bool ok = false;
    std::chrono::system_clock::time_point timestamp;

    // {"id", "toolName", "summary", "ok", "timestamp"}; the timestamp in
    // seconds since 2001-01-01 00:00:00 UTC, which keeps microseconds.
    // Reading throws TanuAgentCodingError.
    platform::Json encoded() const;
    static TanuAgentStepRecord decode(const platform::Json& coded);

    // The clock's time to the microsecond, as the coded form keeps it: a step
    // stamped with it reads back equal.
    static std::chrono::system_clock::time_point now();

    friend bool operator==(const TanuAgentStepRecord&, const TanuAgentStepRecord&) = default;
};

// One message of an agent conversation as the host keeps it. `text`, `steps`
// and `isError` may change while a turn is in progress. The timestamp is kept
// to the microsecond, as the coded form keeps it, so a stored conversation
// reads back equal.
class TanuAgentChatMessage {
  public:
    enum class Role { user, assistant };
    static std::string_view rawValue(Role role);
    static std::optional<Role> roleFromRawValue(std::string_view text);

    TanuAgentChatMessage(platform::Uuid id, Role role, std::string text, std::vector<TanuAgentStepRecord> steps,
                         bool isError, std::chrono::system_clock::time_point timestamp);

    const platform::Uuid& id() const { return id_; }
    Role role() const { return role_; }
    std::chrono::system_clock::time_point timestamp() const { return timestamp_; }
    std::string text;
    std::vector<TanuAgentStepRecord> steps;
    bool isError = false;

    // {"id", "role", "text", "steps", "isError", "timestamp"}.
    platform::Json encoded() const;
    static TanuAgentChatMessage decode(const platform::Json& coded);

    friend bool operator==(const TanuAgentChatMessage&, const TanuAgentChatMessage&) = default;

  private:
    platform::Uuid id_;
    Role role_;
    std::chrono::system_clock::time_point timestamp_;
};

} // namespace tanu::kit
