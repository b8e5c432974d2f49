#pragma once

#include <memory>
#include <mutex>

namespace tanu::platform {
class ChildProcess;
}

namespace tanu::kit {

// A stop request shared between the thread that runs a child and any thread
// that wants it ended. Once cancelled it stays cancelled. The token never
// keeps the child alive.
class TanuProcessCancellation {
  public:
    bool isCancelled() const;
    // Keeps a weak reference to the running child; stops it at once when the
    // token is already cancelled.
    void attach(const std::shared_ptr<platform::ChildProcess>& process);
    // Sets the flag and asks an attached, still running child to stop
    // (SIGTERM to its process group, SIGKILL after a grace period).
    void cancel();

  private:
    mutable std::mutex lock_;
    bool cancelled_ = false;
    std::weak_ptr<platform::ChildProcess> process_;
};

} // namespace tanu::kit
