#pragma once

#include "kit/System/Process/TanuProcessResult.h"
#include "platform/process/ChildProcess.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tanu::kit {

class TanuProcessCancellation;

// Runs one child process to its end and hands back its status and the ends of
// its output.
class TanuProcessRunner {
  public:
    TanuProcessRunner() = delete;

    // Bytes kept of each stream: the last 32768.
    static constexpr std::size_t tailLimit = 32768;
    // With full capture, standard output keeps its first 16 MiB.
    static constexpr std::size_t fullCaptureLimit = 16u << 20;

    // Starts `executable` directly (no shell, no PATH search) with `arguments`,
    // standard input at end of file, in its own process group; blocks until it
    // has exited and its pipes are drained (descendants holding them get a
    // bounded time). `environment` adds to and overrides the parent's.
    // `onOutput` receives the text of both streams as it arrives, cut at
    // character boundaries (a chunk that is not UTF-8 is skipped); it runs on
    // the calling thread.
    //
    // A non-zero exit is a normal result. Throws TanuProcessError::cancelled
    // when the token was cancelled before the start, or when the stop request
    // of the token is what ended the child (a child that finished on its own
    // is reported as finished); throws platform::ProcessLaunchError when the
    // child cannot be started.
    static TanuProcessResult run(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                                 const std::optional<std::filesystem::path>& workingDirectory = std::nullopt,
                                 const std::optional<std::map<std::string, std::string>>& environment = std::nullopt,
                                 bool captureFullStdout = false, TanuProcessCancellation* cancellation = nullptr,
                                 const std::function<void(const std::string&)>& onOutput = nullptr,
                                 const platform::ChildProcessLimits& limits = {});
};

} // namespace tanu::kit
