/*
 * Passes reply pieces from a producer thread to a reader through a shared, mutex-guarded queue.
 * The producer calls push and then finish; the reader calls next until it returns nothing or
 * throws. Destroying the stream stops it and waits for the producer to end.
 */
#include "kit/Cloud/AI/TanuAIStream.h"

namespace tanu::kit {

void TanuAIStream::State::push(std::vector<std::string>& newPieces)
{
    if (newPieces.empty())
        return;
    {
        std::lock_guard lock(mutex);
        for (auto& piece : newPieces)
            pieces.push_back(std::move(piece));
    }
    newPieces.clear();
    changed.notify_all();
}

void TanuAIStream::State::finish(std::exception_ptr failure)
{
    {
        std::lock_guard lock(mutex);
        // Set under one lock with the error, so a reader cannot see the end without its failure.
        finished = true;
        error = std::move(failure);
    }
    changed.notify_all();
}

TanuAIStream::TanuAIStream(std::shared_ptr<State> state) : state_(std::move(state)) {}

TanuAIStream::TanuAIStream(TanuAIStream&&) noexcept = default;

TanuAIStream& TanuAIStream::operator=(TanuAIStream&& other) noexcept
{
    // The other stream takes the old state and cleans it up.
    std::swap(state_, other.state_);
    return *this;
}

TanuAIStream::~TanuAIStream()
{
    if (!state_)
        return;
    stop();
    if (state_->producer.joinable())
        state_->producer.join();
}

std::optional<std::string> TanuAIStream::next()
{
    if (!state_)
        return std::nullopt;
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return !state_->pieces.empty() || state_->finished || state_->stopped; });
    // A stop wins over pieces still queued, which are then not delivered.
    if (state_->stopped)
        return std::nullopt;
    if (!state_->pieces.empty()) {
        std::string piece = std::move(state_->pieces.front());
        state_->pieces.pop_front();
        return piece;
    }
    if (state_->error) {
        auto error = state_->error;
        // Cleared so the failure is thrown once: after "a" and a failure, next() gives "a",
        // throws, then returns nothing.
        state_->error = nullptr;
        std::rethrow_exception(error);
    }
    return std::nullopt;
}

void TanuAIStream::stop()
{
    if (!state_)
        return;
    state_->stopped = true;
    state_->changed.notify_all();
}

} // namespace tanu::kit
