/*
 * Waits on the loopback interface for a browser's visit and pulls the request target out of each
 * connection's first line. One loop polls the listening socket, the cancel pipe and the half-read
 * connections together. Bytes collect per connection until a line end, the 8192-byte cap or the
 * end of the stream; then the target is parsed and handed to the caller's handler along with the
 * socket. Sockets sit in move-only owners, so dropping a connection from a list also closes it.
 */
#include "platform/http/LoopbackServer.h"

#include "platform/unicode/Utf8.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace tanu::platform {

// Closes the descriptor held so far, then takes the other's and leaves that one at -1. Without the
// self check, reset() would close the very descriptor being kept.
Socket& Socket::operator=(Socket&& other) noexcept
{
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

void Socket::reset()
{
    if (fd_ >= 0)
        ::close(fd_);
    // With -1 stored, a second reset() or the destructor does nothing; a stale number could by
    // then belong to another open file.
    fd_ = -1;
}

LoopbackCancelSignal::LoopbackCancelSignal()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        readFD_ = fds[0];
        writeFD_ = fds[1];
    }
}

void LoopbackCancelSignal::cancel()
{
    std::lock_guard guard(lock_);
    cancelled_ = true;
    if (writeFD_ >= 0) {
        // The byte is not read back here, so the pipe stays readable and later polls wake at once
        // too. A failed write is ignored because the flag is already set.
        const char one = 1;
        [[maybe_unused]] auto n = ::write(writeFD_, &one, 1);
    }
}

void LoopbackCancelSignal::close()
{
    std::lock_guard guard(lock_);
    if (readFD_ >= 0)
        ::close(readFD_);
    if (writeFD_ >= 0)
        ::close(writeFD_);
    readFD_ = writeFD_ = -1;
}

bool LoopbackCancelSignal::isCancelled() const
{
    std::lock_guard guard(lock_);
    return cancelled_;
}

int LoopbackCancelSignal::readFD() const
{
    std::lock_guard guard(lock_);
    return readFD_;
}

namespace {

const char* stepText(LoopbackListenError::Step step)
{
    switch (step) {
    case LoopbackListenError::Step::open:
        return "could not open a loopback socket";
    case LoopbackListenError::Step::bind:
        return "could not bind the loopback port";
    case LoopbackListenError::Step::listen:
        return "could not listen on the loopback port";
    case LoopbackListenError::Step::readPort:
        return "could not read the assigned loopback port";
    }
    return "loopback listener failed";
}

} // namespace

LoopbackListenError::LoopbackListenError(Step step) : std::runtime_error(stepText(step)), step_(step) {}

LoopbackListener listenOnEphemeralLoopbackPort()
{
    using Step = LoopbackListenError::Step;
    // The descriptor is owned from the start, so each throw below closes it.
    LoopbackListener listener;
    listener.socket = Socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener.socket.isOpen())
        throw LoopbackListenError(Step::open);
    const int fd = listener.socket.fd();
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw LoopbackListenError(Step::bind);
    if (::listen(fd, 8) != 0)
        throw LoopbackListenError(Step::listen);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0 || ntohs(bound.sin_port) == 0)
        throw LoopbackListenError(Step::readPort);
    listener.port = ntohs(bound.sin_port);
    return listener;
}

namespace {

constexpr std::size_t requestLineCapacity = 8192;

// The target of the request line held so far; none when it is not a request line.
std::optional<std::string> requestTargetOf(const std::string& held)
{
    // The check covers all held bytes, including headers that came along, so one invalid byte
    // anywhere gives no target.
    if (!unicode::isValidUtf8(held))
        return std::nullopt;
    auto line = std::string_view(held).substr(0, held.find("\r\n"));
    // Only the first two words count, and the method is not examined. "GET /cb?x=1 HTTP/1.1" gives
    // "GET" and "/cb?x=1". Repeated spaces yield empty pieces, which are skipped; a line of one
    // word has no target.
    std::string_view pieces[2];
    int count = 0;
    std::size_t start = 0;
    while (start < line.size() && count < 2) {
        auto end = line.find(' ', start);
        if (end == std::string_view::npos)
            end = line.size();
        if (end > start)
            pieces[count++] = line.substr(start, end - start);
        start = end + 1;
    }
    if (count < 2)
        return std::nullopt;
    return std::string(pieces[1]);
}

// A full buffer counts as complete even without a line end, so a peer that never sends one cannot
// make the text grow past 8192 bytes.
bool requestLineIsComplete(const std::string& held)
{
    return held.size() >= requestLineCapacity || held.find("\r\n") != std::string::npos;
}

// Failures of accept(2) that concern one connection only (it was aborted,
// or its network went away) or no connection at all: try the next pass.
bool isTransientAcceptError(int err)
{
    switch (err) {
    case EINTR:
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case ECONNABORTED:
    case EPROTO:
    case ENETDOWN:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case ENONET:
    case EHOSTUNREACH:
    case EOPNOTSUPP:
    case ENETUNREACH:
    case EPERM:
        return true;
    default:
        return false;
    }
}

// Zero, negative and NaN all fail the > 0 test and become one millisecond. To the socket options a
// zero timeval means no limit at all, hence the second guard after the fraction is cut to
// microseconds. 2.5 seconds becomes tv_sec 2 and tv_usec 500000.
void setTimeouts(int fd, double seconds)
{
    if (!(seconds > 0))
        seconds = 0.001;
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(seconds);
    tv.tv_usec = static_cast<suseconds_t>((seconds - std::floor(seconds)) * 1e6);
    if (tv.tv_sec == 0 && tv.tv_usec == 0)
        tv.tv_usec = 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// A connection whose request line is still arriving.
struct PendingConnection {
    Socket socket;
    std::string held;
    // Set once at accept and not extended by arriving bytes, so a slow sender cannot prolong its
    // stay.
    std::chrono::steady_clock::time_point deadline;
};

// Connections read side by side; beyond this many the oldest is dropped.
constexpr std::size_t maxPendingConnections = 16;

} // namespace

std::optional<std::string> readRequestTarget(int fd)
{
    std::string held;
    char buffer[requestLineCapacity];
    while (!requestLineIsComplete(held)) {
        // The loop condition keeps held below the capacity, so at least 1 byte is asked for and a
        // return of 0 does mean that the peer closed.
        auto n = ::recv(fd, buffer, requestLineCapacity - held.size(), 0);
        if (n <= 0)
            break;
        held.append(buffer, static_cast<std::size_t>(n));
    }
    return requestTargetOf(held);
}

void sendAll(int fd, std::string_view text)
{
    std::size_t sent = 0;
    while (sent < text.size()) {
        // send may take only part of the text, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE,
        // which by default ends the process.
        auto n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

std::string loopbackResponse(int status, std::string_view reason, std::string_view contentType, std::string_view body)
{
    std::string head = fmt::format("HTTP/1.1 {} {}\r\n", status, reason);
    if (!contentType.empty())
        head += fmt::format("Content-Type: {}\r\nContent-Length: {}\r\n", contentType, body.size());
    head += "Connection: close\r\n\r\n";
    head += body;
    return head;
}

LoopbackWaitEnd serveLoopback(int listenFD, double timeoutSeconds, LoopbackCancelSignal& cancelSignal,
                              double connectionTimeoutSeconds, const LoopbackRequestHandler& handler)
{
    using Clock = std::chrono::steady_clock;
    using Kind = LoopbackWaitEnd::Kind;
    // Capping at 1e9 seconds keeps the cast in range: in nanoseconds that is 1e18, below the
    // 64-bit limit of about 9.2e18.
    auto later = [](double seconds) {
        return Clock::now() +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::min(seconds, 1e9)));
    };
    const auto deadline = later(timeoutSeconds);
    const double perConnection = connectionTimeoutSeconds > 0 ? connectionTimeoutSeconds : 0.001;

    // Every connection is read without blocking, side by side, so neither a
    // silent one nor a slow one holds up the browser, a cancel or the deadline.
    std::vector<PendingConnection> pending;
    if (cancelSignal.isCancelled())
        return {Kind::cancelled};
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline)
            return {Kind::timedOut};
        std::erase_if(pending, [&](const PendingConnection& c) { return c.deadline <= now; });
        auto wake = deadline;
        for (const auto& c : pending)
            wake = std::min(wake, c.deadline);

        const int pipeFD = cancelSignal.readFD();
        // Slots 0 and 1 are fixed, so pending[i] is polled in slot i + 2. The list must not change
        // between here and the read loop, which relies on this.
        std::vector<pollfd> fds{{listenFD, POLLIN, 0}, {pipeFD, POLLIN, 0}};
        for (const auto& c : pending)
            fds.push_back({c.socket.fd(), POLLIN, 0});
        // Rounding up avoids a busy loop: 0.4 ms left would truncate to 0 and make poll return at
        // once, but now waits 1 ms. A wait cut at 60000 ms simply leads to another pass.
        const double untilWake = std::chrono::duration<double, std::milli>(wake - now).count();
        const int waitMs = static_cast<int>(std::clamp(std::ceil(untilWake), 1.0, 60000.0));
        // A negative descriptor (no pipe) is skipped by poll.
        const int ready = ::poll(fds.data(), fds.size(), waitMs);
        if (ready < 0) {
            if (errno == EINTR) {
                if (cancelSignal.isCancelled())
                    return {Kind::cancelled};
                continue;
            }
            return {Kind::pollFailed, errno};
        }
        if (cancelSignal.isCancelled() || (pipeFD >= 0 && (fds[1].revents & (POLLIN | POLLERR | POLLHUP))))
            return {Kind::cancelled};
        if (ready == 0)
            continue;

        // Read what arrived; a request line that is complete (or a connection
        // that ended) is handed on below, in the order the connections came.
        std::vector<PendingConnection> complete;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (!(fds[i + 2].revents & (POLLIN | POLLERR | POLLHUP)))
                continue;
            auto& c = pending[i];
            char buffer[requestLineCapacity];
            const auto n = ::recv(c.socket.fd(), buffer, requestLineCapacity - c.held.size(), MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                continue;
            if (n > 0)
                c.held.append(buffer, static_cast<std::size_t>(n));
            // Moving the connection out leaves its socket at -1 in pending, which is how the erase
            // below finds it. Erasing right here would shift the slot indexes.
            if (n <= 0 || requestLineIsComplete(c.held))
                complete.push_back(std::move(c));
        }
        std::erase_if(pending, [](const PendingConnection& c) { return !c.socket.isOpen(); });

        if (fds[0].revents & POLLIN) {
            // Accepts until the queue is empty, which a non-blocking listener reports as EAGAIN; a
            // blocking one would hang here. New connections are first polled on the next pass.
            for (;;) {
                Socket client(::accept4(listenFD, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
                if (!client.isOpen()) {
                    if (isTransientAcceptError(errno))
                        break;
                    return {Kind::acceptFailed, errno};
                }
                if (pending.size() >= maxPendingConnections)
                    pending.erase(pending.begin());
                pending.push_back({std::move(client), {}, later(perConnection)});
            }
        }

        for (auto& c : complete) {
            auto target = requestTargetOf(c.held);
            if (!target)
                continue; // closed unanswered
            // Answers are small; they are written with the connection's time limit.
            ::fcntl(c.socket.fd(), F_SETFL, ::fcntl(c.socket.fd(), F_GETFL) & ~O_NONBLOCK);
            setTimeouts(c.socket.fd(), perConnection);
            if (handler(*target, c.socket))
                return {Kind::answered};
        }
        // Catches a cancel that came while the handler ran, before the next pass can report a
        // timeout instead.
        if (cancelSignal.isCancelled())
            return {Kind::cancelled};
    }
}

} // namespace tanu::platform
