#pragma once

// Work handed to a background start, held until the test runs it: the state
// before it runs is then certain.

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tanu::test {

class HeldWork {
  public:
    // A start (as PdfDocument::BackgroundStart) that holds what it is given.
    std::function<void(std::function<void()>)> start()
    {
        return [this](std::function<void()> work) {
            std::lock_guard lock(mutex_);
            held_.push_back(std::move(work));
        };
    }
    // Runs what is held, each piece on a thread of its own.
    void run()
    {
        std::lock_guard lock(mutex_);
        for (auto& work : held_)
            threads_.emplace_back(std::move(work));
        held_.clear();
    }
    // Runs what is still held (whoever waits for it must not wait forever)
    // and waits for all of it.
    ~HeldWork()
    {
        run();
        for (auto& thread : threads_)
            thread.join();
    }

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> held_;
    std::vector<std::thread> threads_;
};

} // namespace tanu::test
