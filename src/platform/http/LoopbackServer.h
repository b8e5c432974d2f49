#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A small HTTP server on 127.0.0.1 for a browser's one-off visit (a sign-in
// callback): it reads request lines side by side without blocking and hands
// each complete one to the caller, who answers it.
namespace tanu::platform {

// An open socket descriptor, closed when the owner goes away.
class Socket {
  public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    Socket(Socket&& other) noexcept : fd_(other.release()) {}
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() { reset(); }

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

// Wakes a waiting server at once: cancel() sets the flag and writes one byte
// to a pipe the server polls. Any thread may cancel.
class LoopbackCancelSignal {
  public:
    // Opens the pipe; without one, cancelling works through the flag alone.
    LoopbackCancelSignal();
    ~LoopbackCancelSignal() { close(); }
    LoopbackCancelSignal(const LoopbackCancelSignal&) = delete;
    LoopbackCancelSignal& operator=(const LoopbackCancelSignal&) = delete;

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

// The step at which opening the listener failed.
class LoopbackListenError : public std::runtime_error {
  public:
    enum class Step { open, bind, listen, readPort };
    explicit LoopbackListenError(Step step);
    Step step() const { return step_; }

  private:
    Step step_;
};

struct LoopbackListener {
    Socket socket;
    std::uint16_t port = 0;
};

// A non-blocking listening socket on 127.0.0.1 with a port the system chose.
LoopbackListener listenOnEphemeralLoopbackPort();

// How a wait ended when no request ended it.
struct LoopbackWaitEnd {
    enum class Kind { answered, timedOut, cancelled, pollFailed, acceptFailed };
    Kind kind = Kind::answered;
    int error = 0; // errno of a failed poll or accept
};

// Takes one complete request: its target and the connection (blocking, with
// the connection's time limit for the answer). Returns true when it ends the
// wait; a connection it leaves open is closed after it returns.
using LoopbackRequestHandler = std::function<bool(const std::string& target, Socket& client)>;

// Serves the listener until the handler ends the wait, `timeoutSeconds`
// pass or the signal is cancelled. Connections are read side by side
// without blocking (at most 16 at a time, the oldest dropped first), each
// with `connectionTimeoutSeconds` to send its request line, so no connection
// holds up another, a cancel or the deadline. A connection without a
// readable request line is closed unanswered. Never throws itself.
LoopbackWaitEnd serveLoopback(int listenFD, double timeoutSeconds, LoopbackCancelSignal& cancelSignal,
                              double connectionTimeoutSeconds, const LoopbackRequestHandler& handler);

// The target of the request line (at most 8 KiB are read); none when the
// connection sends no readable request line.
std::optional<std::string> readRequestTarget(int fd);
// Sends the whole text; a failed send ends it silently.
void sendAll(int fd, std::string_view text);
// A complete response that closes the connection; with a content type, the
// body follows with its length.
std::string loopbackResponse(int status, std::string_view reason, std::string_view contentType = {},
                             std::string_view body = {});

} // namespace tanu::platform
