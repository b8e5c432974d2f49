#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace tanu::kit {

// The route a command took.
struct TanuSuiteCommandTransport {
    enum class Route {
        cli,                 // the target's command-line tool ran; `binaryName` is its file name
        liveDaemonSilentIPC, // a command file for the running target, announced on the session bus
        guiLaunch,           // a command file, and the installed target was started to pick it up
        unavailable,         // nothing was delivered
    };
    Route route = Route::unavailable;
    std::string binaryName; // only for cli

    static TanuSuiteCommandTransport cli(std::string binaryName) { return {Route::cli, std::move(binaryName)}; }
    static TanuSuiteCommandTransport liveDaemonSilentIPC() { return {Route::liveDaemonSilentIPC, {}}; }
    static TanuSuiteCommandTransport guiLaunch() { return {Route::guiLaunch, {}}; }
    static TanuSuiteCommandTransport unavailable() { return {Route::unavailable, {}}; }

    friend bool operator==(const TanuSuiteCommandTransport&, const TanuSuiteCommandTransport&) = default;
};

// What became of a command. The bus's own exit codes: 0 delivered; 1 delivery
// failed or target unavailable; 2 invalid target process id; 127 no tool and
// target not running, or no tool for a raw call; -1 the tool could not start
// or its time limit stopped it. Any other value is the tool's own status.
struct TanuSuiteCommandResult {
    bool succeeded = false;
    std::int32_t exitCode = 0;
    std::string stdoutText; // the tool's output, trimmed; empty for the other routes
    std::string stderrText; // the tool's error output, trimmed, or the bus's English diagnostic
    TanuSuiteCommandTransport transport;
    std::string summary; // one line for the user, in the interface language

    friend bool operator==(const TanuSuiteCommandResult&, const TanuSuiteCommandResult&) = default;
};

} // namespace tanu::kit
