#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tanu::kit {

// A reply that arrives in pieces. A producer thread reads the answer and
// queues each text piece (never empty) in arrival order without limit; the
// consumer takes them with next(). Concatenating the pieces gives the reply.
//
// The stream ends normally at the end of the reply or when the consumer
// stops it (stop(), or destroying the stream, aborts the transfer); any
// other end (a broken or timed-out transfer, an error answer) is an error
// that next() throws once the queued pieces are taken.
//
// One consumer thread; stop() may be called from any thread.
class TanuAIStream {
  public:
    // Shared between the consumer and the producer thread.
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<std::string> pieces;
        bool finished = false;
        std::exception_ptr error;
        std::atomic<bool> stopped{false};
        std::thread producer;

        // Producer side.
        void push(std::vector<std::string>& newPieces);
        void finish(std::exception_ptr failure = nullptr);
    };

    explicit TanuAIStream(std::shared_ptr<State> state);
    TanuAIStream(TanuAIStream&&) noexcept;
    TanuAIStream& operator=(TanuAIStream&&) noexcept;
    // Stops the transfer and waits for the producer to finish.
    ~TanuAIStream();

    // Waits for the next piece; nothing at the normal end. Throws the error
    // that ended the stream (TanuAIClientError, platform::HttpError, ...).
    std::optional<std::string> next();

    // The consumer stops listening: the transfer is aborted and the stream
    // ends normally (pieces not yet taken are dropped).
    void stop();

  private:
    std::shared_ptr<State> state_;
};

} // namespace tanu::kit
