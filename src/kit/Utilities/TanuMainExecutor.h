#pragma once

#include <functional>

namespace tanu::kit {

// The hop to the host's main thread. The kit never starts a UI toolkit of its
// own: a host with an event loop (the Qt programs) installs a function that
// queues a closure onto its main thread; without one (the command-line tool,
// tests) work posted to the main thread runs inline, on the calling thread.
//
// Thread-safe: install and post may be called from any thread.
class TanuMainExecutor {
  public:
    using Task = std::function<void()>;
    using Poster = std::function<void(Task)>;

    // Replaces the host's poster; an empty function restores inline running.
    static void install(Poster poster);

    // Runs `task` on the main thread: queued through the installed poster, or
    // inline when none is installed.
    static void post(Task task);

    // True when a host poster is installed.
    static bool isInstalled();
};

} // namespace tanu::kit
