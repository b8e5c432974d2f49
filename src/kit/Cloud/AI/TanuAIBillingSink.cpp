/*
 * Passes a billing balance from a worker to one process-wide receiver, which runs on the main
 * executor while the worker waits; a mutex guards the receiver slot.
 */
#include "kit/Cloud/AI/TanuAIBillingSink.h"

#include "kit/Utilities/TanuMainExecutor.h"

#include <future>
#include <memory>
#include <mutex>

namespace tanu::kit {

namespace {
std::mutex& receiverMutex()
{
    static std::mutex m;
    return m;
}
TanuAIBillingSink::Receiver& receiver()
{
    static TanuAIBillingSink::Receiver r;
    return r;
}
} // namespace

void TanuAIBillingSink::install(Receiver newReceiver)
{
    std::lock_guard lock(receiverMutex());
    receiver() = std::move(newReceiver);
}

bool TanuAIBillingSink::isInstalled()
{
    std::lock_guard lock(receiverMutex());
    return static_cast<bool>(receiver());
}

void TanuAIBillingSink::deliver(const TanuAIBillingBalance& balance)
{
    // Copied under the lock and called outside it, so the receiver may itself call install()
    // without a deadlock.
    Receiver current;
    {
        std::lock_guard lock(receiverMutex());
        current = receiver();
    }
    if (!current)
        return;
    // Shared with the task, so the promise outlives whichever side finishes first.
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    TanuMainExecutor::post([current, balance, done] {
        try {
            current(balance);
        } catch (...) {
            // A receiver's failure stays on its side; the answer is still good.
        }
        done->set_value();
    });
    finished.wait();
}

} // namespace tanu::kit
