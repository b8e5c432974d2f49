#pragma once

#include <functional>

namespace tanu::kit {

// This machine's memory in GiB (bytes / 2^30), the figure model memory
// verdicts are judged against. Tests install a figure of their own.
class TanuHostMemory {
  public:
    TanuHostMemory() = delete;

    static double ramGB();
    // Replaces the system's figure; an empty function restores it. Thread-safe.
    static void override(std::function<double()> figure);
};

} // namespace tanu::kit
