#pragma once

#include <cstdint>
#include <string>

namespace tanu::kit {

// What a finished child left behind.
struct TanuProcessResult {
    // The exit status of a child that exited; the signal number of one ended by a signal.
    std::int32_t exitCode = 0;
    std::string stdoutBytes; // the last 32768 bytes, or up to the full-capture cap
    std::string stderrBytes; // the last 32768 bytes

    // The bytes as UTF-8, every invalid sequence replaced by U+FFFD.
    std::string stdoutString() const;
    std::string stderrString() const;
};

} // namespace tanu::kit
