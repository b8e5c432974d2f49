#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::platform {

// A child could not be started (missing file, no permission, bad working
// folder, exec format); what() names the program and the system's reason.
class ProcessLaunchError : public std::runtime_error {
  public:
    ProcessLaunchError(const std::string& message, int errorNumber) : std::runtime_error(message), errno_(errorNumber)
    {
    }
    int errorNumber() const { return errno_; }

  private:
    int errno_;
};

struct ChildProcessSpec {
    std::filesystem::path executable;   // run directly: no shell, no search of PATH
    std::vector<std::string> arguments; // after the program's name
    std::optional<std::filesystem::path> workingDirectory;
    // The child's whole environment as NAME=value entries; the parent's when absent.
    std::optional<std::vector<std::string>> environment;
};

struct ChildProcessLimits {
    // After a stop request: SIGTERM to the child's process group, then SIGKILL
    // to the group when it is still alive this long after.
    std::chrono::milliseconds terminationGrace{2000};
    // After the child has exited, descendants that keep its pipes open get this
    // long to close them; then the group is killed and the pipes are left.
    std::chrono::milliseconds drainLimit{2000};
};

struct ChildProcessExit {
    bool signalled = false; // ended by a signal (then `code` is the signal number)
    int code = 0;           // the exit status, or the signal number
    // The child was still alive when a stop request signalled it.
    bool stoppedByRequest = false;
};

// One child process: its own process group, standard input at end of file,
// standard output and error on pipes. The child is addressed through a pidfd
// and is reaped only after every signal to it or its group has been sent, so
// no signal ever reaches a recycled process id.
class ChildProcess {
  public:
    enum class Stream { out, err };
    using DataHandler = std::function<void(Stream, std::string_view)>;

    // Starts the child; throws ProcessLaunchError.
    static std::shared_ptr<ChildProcess> start(const ChildProcessSpec& spec);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads both pipes until the child has exited and the pipes are drained
    // (bounded by `limits.drainLimit`), calling `onData` on this thread for
    // every chunk, then reaps the child. Call once.
    ChildProcessExit wait(const DataHandler& onData, const ChildProcessLimits& limits = {});

    // Asks the child to stop: SIGTERM to its group now, SIGKILL after the grace
    // period. Safe from any thread at any time; nothing happens once the child
    // has exited. The signals are sent by the thread in wait().
    void requestStop();

    int pid() const { return pid_; }

  private:
    ChildProcess() = default;

    int pid_ = -1;
    int pidfd_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    int wakeFd_ = -1; // eventfd that wakes wait() for a stop request
    std::mutex mutex_;
    bool stopRequested_ = false;
    bool reaped_ = false;
};

} // namespace tanu::platform
