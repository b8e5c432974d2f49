/*
 * Keeps one process-wide poster behind a mutex and hands tasks to it.
 */
#include "kit/Utilities/TanuMainExecutor.h"

#include <mutex>

namespace tanu::kit {
namespace {
std::mutex& posterMutex()
{
    static std::mutex m;
    return m;
}
TanuMainExecutor::Poster& poster()
{
    static TanuMainExecutor::Poster p;
    return p;
}
} // namespace

void TanuMainExecutor::install(Poster newPoster)
{
    std::lock_guard lock(posterMutex());
    poster() = std::move(newPoster);
}

void TanuMainExecutor::post(Task task)
{
    Poster current;
    {
        std::lock_guard lock(posterMutex());
        // Copied so that the lock is released before the poster or task runs. Either may call
        // install or post, which would otherwise lock the same mutex again.
        current = poster();
    }
    if (current) {
        current(std::move(task));
    } else {
        task();
    }
}

bool TanuMainExecutor::isInstalled()
{
    std::lock_guard lock(posterMutex());
    return static_cast<bool>(poster());
}

} // namespace tanu::kit
