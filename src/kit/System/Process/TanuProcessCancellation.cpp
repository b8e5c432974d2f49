/*
 * Delivers a stop request to a child process in either order of calls: cancel stops a child
 * already attached, and attach stops one that arrives after the flag was set.
 */
#include "kit/System/Process/TanuProcessCancellation.h"

#include "platform/process/ChildProcess.h"

namespace tanu::kit {

bool TanuProcessCancellation::isCancelled() const
{
    std::lock_guard lock(lock_);
    return cancelled_;
}

void TanuProcessCancellation::attach(const std::shared_ptr<platform::ChildProcess>& process)
{
    std::lock_guard lock(lock_);
    process_ = process;
    if (cancelled_ && process)
        process->requestStop();
}

void TanuProcessCancellation::cancel()
{
    std::lock_guard lock(lock_);
    cancelled_ = true;
    // Gives null when no child was attached or it has been destroyed; then just the flag is set.
    if (auto process = process_.lock())
        process->requestStop();
}

} // namespace tanu::kit
