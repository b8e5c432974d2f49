#pragma once

#include "kit/System/Suite/TanuSuiteApp.h"
#include "kit/System/Suite/TanuSuiteCommandKind.h"
#include "platform/crypto/Uuid.h"
#include "platform/json/Json.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tanu::kit {

// One command on its way to a sibling application. Coded as one JSON object:
// "id" (upper-case UUID), "timestamp" (whole-second UTC internet date-time),
// "sourceApp", "targetApp", "kind" (raw values), and "targetPID" (a 32-bit
// integer), "targetName", "payload", each left out when absent.
struct TanuSuiteCommandEnvelope {
    platform::Uuid id;
    std::chrono::system_clock::time_point timestamp;
    TanuSuiteApp sourceApp = TanuSuiteApp::tanuKill;
    TanuSuiteApp targetApp = TanuSuiteApp::tanuKill;
    TanuSuiteCommandKind kind = TanuSuiteCommandKind::ramSmartOffload;
    std::optional<std::int32_t> targetPID;
    std::optional<std::string> targetName;
    std::optional<std::string> payload;

    // A fresh id, the current time in whole seconds.
    static TanuSuiteCommandEnvelope make(TanuSuiteCommandKind kind, TanuSuiteApp source, TanuSuiteApp target,
                                         std::optional<std::int32_t> targetPID = std::nullopt,
                                         std::optional<std::string> targetName = std::nullopt,
                                         std::optional<std::string> payload = std::nullopt);

    platform::Json toJson() const;
    std::string encoded() const;
    // Throws platform::JsonError for a record that is not an envelope: a
    // required key missing, an unknown kind or application, a timestamp with
    // fractional seconds, a process id outside the 32-bit range.
    static TanuSuiteCommandEnvelope fromJson(const platform::Json& json);
    static TanuSuiteCommandEnvelope decode(std::string_view text);

    friend bool operator==(const TanuSuiteCommandEnvelope&, const TanuSuiteCommandEnvelope&) = default;
};

} // namespace tanu::kit
