/*
 * Maps log levels to their stored and display names, and finds a level again by comparing a text
 * with the stored names.
 */
#include "kit/Utilities/TanuLogLevel.h"

#include "kit/Utilities/TanuRawValue.h"

namespace tanu::kit {

std::string_view rawValue(TanuLogLevel level)
{
    switch (level) {
    case TanuLogLevel::debug:
        return "debug";
    case TanuLogLevel::info:
        return "info";
    case TanuLogLevel::warn:
        return "warn";
    case TanuLogLevel::error:
        return "error";
    }
    // Reached only by a value outside the four cases, such as one made by a cast.
    return "info";
}

std::optional<TanuLogLevel> tanuLogLevelFromRawValue(std::string_view text)
{
    // The comparison is exact, so "WARN" gives nothing.
    return caseWithRawValue(allTanuLogLevels, text);
}

std::string label(TanuLogLevel level)
{
    switch (level) {
    case TanuLogLevel::debug:
        return "DEBUG";
    case TanuLogLevel::info:
        return "INFO";
    case TanuLogLevel::warn:
        return "WARN";
    case TanuLogLevel::error:
        return "ERROR";
    }
    return "INFO";
}

} // namespace tanu::kit
