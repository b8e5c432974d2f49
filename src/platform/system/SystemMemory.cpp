#include "platform/system/SystemMemory.h"

#include <malloc.h>
#include <unistd.h>

namespace tanu::platform {

std::uint64_t physicalMemoryBytes()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

// The programs allocate through mimalloc, when it is linked in.
extern "C" void mi_collect(bool force) __attribute__((weak));

void releaseFreeMemory()
{
    if (mi_collect)
        mi_collect(true);
    malloc_trim(0);
}

} // namespace tanu::platform
