#pragma once

#include <cstdint>

namespace tanu::platform {

// The machine's physical memory in bytes (sysconf); 0 when the system does not say.
std::uint64_t physicalMemoryBytes();

} // namespace tanu::platform
