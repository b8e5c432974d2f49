#pragma once

#include <cstdint>

namespace tanu::platform {

// The machine's physical memory in bytes (sysconf); 0 when the system does not say.
std::uint64_t physicalMemoryBytes();

// Hands the memory the allocator holds free (in every thread's arena) back
// to the system, after a large part of what a process held was let go.
void releaseFreeMemory();

} // namespace tanu::platform
