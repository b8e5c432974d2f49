#include "platform/system/SystemMemory.h"

#include <malloc.h>
#include <mimalloc.h>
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

// The programs allocate through mimalloc, when it is linked in (not in the
// sanitizer's build).
extern "C" {
void mi_collect(bool force) __attribute__((weak));
long mi_option_get(mi_option_t option) __attribute__((weak));
void mi_option_set(mi_option_t option, long value) __attribute__((weak));
}

void releaseFreeMemory()
{
    if (mi_collect)
        mi_collect(true);
#ifndef __SANITIZE_ADDRESS__
    // Under the address sanitizer the C library's heap is never used: it is
    // first set up by this call, which two threads may make at once.
    malloc_trim(0);
#endif
}

void returnFreedMemorySoon()
{
    // The allocator's default is 25 ms; none at all costs a third more time
    // in the text of a book, decommitting and committing again within a page.
    if (mi_option_set)
        mi_option_set(mi_option_decommit_delay, 1);
}

void letGoOfMemory(const std::function<void()>& release)
{
    // The allocator keeps the pages freed committed for a while, for reuse,
    // and decommits them on a later call of the thread that freed them:
    // after a large release on a thread that then goes idle, never. Here
    // they go back at once; the option is global, so for other threads
    // too, for as long as the release takes.
    const bool allocator = mi_option_get && mi_option_set;
    const long delay = allocator ? mi_option_get(mi_option_decommit_delay) : 0;
    if (allocator)
        mi_option_set(mi_option_decommit_delay, 0);
    release();
    if (allocator)
        mi_option_set(mi_option_decommit_delay, delay);
    releaseFreeMemory();
}

} // namespace tanu::platform
