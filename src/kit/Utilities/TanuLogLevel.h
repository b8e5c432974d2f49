#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::kit {

// Severity of a log record, ordered debug < info < warn < error.
enum class TanuLogLevel { debug, info, warn, error };

inline constexpr std::array<TanuLogLevel, 4> allTanuLogLevels{TanuLogLevel::debug, TanuLogLevel::info,
                                                              TanuLogLevel::warn, TanuLogLevel::error};

// "debug", "info", "warn", "error": the stored form.
std::string_view rawValue(TanuLogLevel level);
std::optional<TanuLogLevel> tanuLogLevelFromRawValue(std::string_view text);
// The raw value in upper case: DEBUG, INFO, WARN, ERROR.
std::string label(TanuLogLevel level);

} // namespace tanu::kit
