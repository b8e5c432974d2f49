#pragma once

#include "kit/Cloud/Account/TanuCreditsError.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tanu::kit {

// An open socket descriptor, closed when the owner goes away.
class TanuSocket {
  public:
    TanuSocket() = default;
    explicit TanuSocket(int fd) : fd_(fd) {}
    TanuSocket(TanuSocket&& other) noexcept : fd_(other.release()) {}
    TanuSocket& operator=(TanuSocket&& other) noexcept;
    TanuSocket(const TanuSocket&) = delete;
    TanuSocket& operator=(const TanuSocket&) = delete;
    ~TanuSocket() { reset(); }

    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    int release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset();

  private:
    int fd_ = -1;
};

// Wakes a waiting callback server at once: cancel() sets the flag and writes
// one byte to a pipe the server polls. Any thread may cancel.
class TanuLoopbackCancelSignal {
  public:
    // Opens the pipe; without one, cancelling works through the flag alone.
    TanuLoopbackCancelSignal();
    ~TanuLoopbackCancelSignal() { close(); }
    TanuLoopbackCancelSignal(const TanuLoopbackCancelSignal&) = delete;
    TanuLoopbackCancelSignal& operator=(const TanuLoopbackCancelSignal&) = delete;

    void cancel();
    // Closes the pipe; a later cancel() only sets the flag.
    void close();
    bool isCancelled() const;
    // The pipe's read end, -1 when there is none.
    int readFD() const;

  private:
    mutable std::mutex lock_;
    int readFD_ = -1;
    int writeFD_ = -1;
    bool cancelled_ = false;
};

// The browser's callback: the code, and the still-open connection that the
// sign-in answers with its final page.
struct TanuLoopbackCallbackHit {
    std::string code;
    TanuSocket client;
};

// The sign-in's callback server on 127.0.0.1, on plain sockets.
namespace TanuLoopbackHTTP {

struct Listener {
    TanuSocket socket;
    std::uint16_t port = 0;
};

// A non-blocking listening socket on 127.0.0.1 with a port the system
// chose; throws TanuCreditsError::signInFailed.
Listener bindEphemeralLoopback();

// Serves the browser until a callback carries the expected state and a
// code, the portal reports an error (with the expected state), the deadline
// (at least 1 s) passes or the signal is cancelled. A request with another
// state is answered with the verification page and the wait goes on, so no
// other page or program can end the sign-in. Connections are read side by
// side without blocking (at most 16 at a time, the oldest dropped first), each
// with `connectionTimeoutSeconds` to send its request line, so no connection
// holds up another, a cancel or the deadline. Never throws.
std::variant<TanuLoopbackCallbackHit, TanuCreditsError>
blockingAcceptLoop(int listenFD, const std::string& expectedState, double timeoutSeconds,
                   TanuLoopbackCancelSignal& cancelSignal, double connectionTimeoutSeconds = 5);

// The target of the request line (at most 8 KiB are read); none when the
// connection sends no readable request line.
std::optional<std::string> readRequestTarget(int fd);
// Sends the whole text; a failed send ends it silently.
void writeRawResponse(int fd, std::string_view response);
// A complete HTTP response with a small result page; the title and message
// are escaped for HTML.
std::string pageResponse(int status, std::string_view reason, std::string_view title, std::string_view message,
                         std::string_view accent);
std::string escapeHTML(std::string_view text);

inline constexpr const char* successAccent = "#3ee6a8";
inline constexpr const char* missingCodeAccent = "#ffb84d";
inline constexpr const char* failureAccent = "#ff647c";

} // namespace TanuLoopbackHTTP

} // namespace tanu::kit
