#pragma once

#include <cstdint>
#include <functional>

namespace tanu::platform {

// The machine's physical memory in bytes (sysconf); 0 when the system does not say.
std::uint64_t physicalMemoryBytes();

// Hands the memory the allocator holds free (in every thread's arena) back
// to the system, after a large part of what a process held was let go.
void releaseFreeMemory();

// Runs `release`, which lets go of a large part of what the process holds,
// so that the memory it frees goes back to the system as it is freed, then
// releaseFreeMemory(). For a thread that frees much and then goes idle.
void letGoOfMemory(const std::function<void()>& release);

// From now on the allocator hands the memory freed back to the system a
// millisecond after it is freed instead of keeping it for a while for
// reuse. For a worker process among several running side by side, each
// doing short pieces of work that free most of what they allocate: each
// then holds about what its piece needs now, not the most any piece
// needed, for a few per cent more time.
void returnFreedMemorySoon();

} // namespace tanu::platform
