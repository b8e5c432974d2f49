#pragma once

#include "kit/Cloud/AI/TanuAIBillingBalance.h"

#include <functional>

namespace tanu::kit {

// Where the live balance of the credits gateway goes when a client has no
// callback of its own: the account store of the host's UI, on its main
// thread. The Qt module installs the account store's receiver at start-up;
// without one (command-line tool, tests) a delivered balance is dropped.
//
// Thread-safe. deliver() runs the receiver through TanuMainExecutor and
// returns once it has run: call it from a worker, never from the main thread
// of a host with an installed executor.
class TanuAIBillingSink {
  public:
    using Receiver = std::function<void(const TanuAIBillingBalance&)>;

    TanuAIBillingSink() = delete;

    // Replaces the receiver; an empty function removes it.
    static void install(Receiver receiver);
    static bool isInstalled();

    // Hands the balance to the receiver on the main thread and waits for it.
    static void deliver(const TanuAIBillingBalance& balance);
};

} // namespace tanu::kit
