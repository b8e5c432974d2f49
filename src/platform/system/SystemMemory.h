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

} // namespace tanu::platform
