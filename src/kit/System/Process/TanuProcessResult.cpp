/*
 * Gives the captured output bytes as text, passing them through sanitizeUtf8 on each call and
 * leaving the stored bytes unchanged.
 */
#include "kit/System/Process/TanuProcessResult.h"

#include "platform/unicode/Utf8.h"

namespace tanu::kit {

std::string TanuProcessResult::stdoutString() const
{
    return platform::unicode::sanitizeUtf8(stdoutBytes);
}

std::string TanuProcessResult::stderrString() const
{
    return platform::unicode::sanitizeUtf8(stderrBytes);
}

} // namespace tanu::kit
