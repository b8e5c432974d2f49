/*
 * Gives the machine's memory in GiB, or an installed figure instead, which is shared process-wide
 * behind one mutex.
 */
#include "kit/Cloud/Catalog/TanuHostMemory.h"

#include "platform/system/SystemMemory.h"

#include <mutex>

namespace tanu::kit {

namespace {
std::mutex& overrideMutex()
{
    static std::mutex m;
    return m;
}
std::function<double()>& overrideFigure()
{
    static std::function<double()> f;
    return f;
}
} // namespace

double TanuHostMemory::ramGB()
{
    std::function<double()> figure;
    {
        // The function is copied under the lock and called after it is released, so a figure may
        // itself call override without deadlocking.
        std::lock_guard lock(overrideMutex());
        figure = overrideFigure();
    }
    if (figure)
        return figure();
    return static_cast<double>(platform::physicalMemoryBytes()) / (1024.0 * 1024.0 * 1024.0);
}

void TanuHostMemory::override(std::function<double()> figure)
{
    std::lock_guard lock(overrideMutex());
    overrideFigure() = std::move(figure);
}

} // namespace tanu::kit
