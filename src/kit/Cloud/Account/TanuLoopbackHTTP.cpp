#include "kit/Cloud/Account/TanuLoopbackHTTP.h"

#include "kit/Localization/TanuText.h"
#include "platform/unicode/Unicode.h"
#include "platform/unicode/Utf8.h"
#include "platform/url/Url.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <fmt/format.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace tanu::kit {

TanuSocket& TanuSocket::operator=(TanuSocket&& other) noexcept
{
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

void TanuSocket::reset()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

TanuLoopbackCancelSignal::TanuLoopbackCancelSignal()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        readFD_ = fds[0];
        writeFD_ = fds[1];
    }
}

void TanuLoopbackCancelSignal::cancel()
{
    std::lock_guard guard(lock_);
    cancelled_ = true;
    if (writeFD_ >= 0) {
        const char one = 1;
        [[maybe_unused]] auto n = ::write(writeFD_, &one, 1);
    }
}

void TanuLoopbackCancelSignal::close()
{
    std::lock_guard guard(lock_);
    if (readFD_ >= 0)
        ::close(readFD_);
    if (writeFD_ >= 0)
        ::close(writeFD_);
    readFD_ = writeFD_ = -1;
}

bool TanuLoopbackCancelSignal::isCancelled() const
{
    std::lock_guard guard(lock_);
    return cancelled_;
}

int TanuLoopbackCancelSignal::readFD() const
{
    std::lock_guard guard(lock_);
    return readFD_;
}

namespace TanuLoopbackHTTP {

namespace {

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

struct Page {
    int status;
    const char* reason;
    std::string title;
    std::string message;
    const char* accent;
};

void answer(TanuSocket& client, const Page& page)
{
    writeRawResponse(client.fd(), pageResponse(page.status, page.reason, page.title, page.message, page.accent));
    client.reset();
}

} // namespace

Listener bindEphemeralLoopback()
{
    auto failed = [](const char* en, const char* tr) { return TanuCreditsError::signInFailed(tanuText(en, tr)); };
    Listener listener;
    listener.socket = TanuSocket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener.socket.isOpen())
        throw failed("Could not open local loopback socket.", "Yerel bağlantı soketi açılamadı.");
    const int fd = listener.socket.fd();
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw failed("Could not bind loopback callback port.", "Yerel geri çağrı portu bağlanamadı.");
    if (::listen(fd, 8) != 0)
        throw failed("Could not listen on loopback callback port.", "Yerel geri çağrı portu dinlenemedi.");
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0 || ntohs(bound.sin_port) == 0)
        throw failed("Could not determine assigned loopback port.", "Atanan yerel port okunamadı.");
    listener.port = ntohs(bound.sin_port);
    return listener;
}

namespace {

constexpr std::size_t requestLineCapacity = 8192;

// The target of the request line held so far; none when it is not a request line.
std::optional<std::string> requestTargetOf(const std::string& held)
{
    if (!platform::unicode::isValidUtf8(held))
        return std::nullopt;
    auto line = std::string_view(held).substr(0, held.find("\r\n"));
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

bool requestLineIsComplete(const std::string& held)
{
    return held.size() >= requestLineCapacity || held.find("\r\n") != std::string::npos;
}

} // namespace

std::optional<std::string> readRequestTarget(int fd)
{
    std::string held;
    char buffer[requestLineCapacity];
    while (!requestLineIsComplete(held)) {
        auto n = ::recv(fd, buffer, requestLineCapacity - held.size(), 0);
        if (n <= 0)
            break;
        held.append(buffer, static_cast<std::size_t>(n));
    }
    return requestTargetOf(held);
}

void writeRawResponse(int fd, std::string_view response)
{
    std::size_t sent = 0;
    while (sent < response.size()) {
        auto n = ::send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

std::string escapeHTML(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string pageResponse(int status, std::string_view reason, std::string_view title, std::string_view message,
                         std::string_view accent)
{
    const auto t = escapeHTML(title);
    const auto m = escapeHTML(message);
    std::string body = "<!doctype html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>" + t +
                       "</title></head>\n"
                       "<body style=\"font-family:-apple-system,BlinkMacSystemFont,system-ui,sans-serif;"
                       "background:#0d0e1a;color:#f8fafc;padding:48px;text-align:center;line-height:1.5\">\n"
                       "<div style=\"max-width:460px;margin:0 auto;padding:28px;border-radius:16px;"
                       "background:rgba(255,255,255,0.06);border:1px solid rgba(255,255,255,0.14)\">\n"
                       "<h2 style=\"color:" +
                       std::string(accent) + ";margin:0 0 12px 0\">" + t +
                       "</h2>\n"
                       "<p style=\"color:rgba(255,255,255,0.78);margin:0\">" +
                       m + "</p>\n</div>\n</body>\n</html>";
    return fmt::format("HTTP/1.1 {} {}\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: {}\r\n"
                       "Connection: close\r\n\r\n",
                       status, reason, body.size()) +
           body;
}

namespace {

using Outcome = std::variant<TanuLoopbackCallbackHit, TanuCreditsError>;

// Answers one request of the browser; the outcome when it ends the sign-in.
std::optional<Outcome> serve(TanuSocket& client, const std::string& target, const std::string& expectedState,
                             TanuLanguage language)
{
    auto text = [&](const char* en, const char* tr) { return tanuText(en, tr, language); };
    auto url = platform::Url::parse("http://127.0.0.1" + target);
    auto items = url ? platform::parseQueryItems(url->query.value_or("")) : std::nullopt;
    if (!url || !items) {
        answer(client, {400, "Bad Request", text("Invalid request", "Geçersiz istek"),
                        text("You can close this tab and try again.", "Bu sekmeyi kapatıp yeniden deneyebilirsiniz."),
                        failureAccent});
        return std::nullopt;
    }
    if (url->path == "/favicon.ico" || url->path == "/robots.txt") {
        writeRawResponse(client.fd(), "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
        client.reset();
        return std::nullopt;
    }
    std::map<std::string, std::string> params;
    for (auto& [name, value] : *items)
        if (value)
            params[name] = *value;
    auto param = [&](const char* name) -> std::optional<std::string> {
        auto it = params.find(name);
        if (it == params.end())
            return std::nullopt;
        return it->second;
    };
    const auto state = platform::unicode::trimmed(param("state").value_or(""));
    const auto code = platform::unicode::trimmed(param("code").value_or(""));
    const auto error = param("error").value_or("");
    if (state.empty() || state != expectedState) {
        // Only the portal knows the state: anything else is turned away
        // without ending the sign-in.
        answer(client, {400, "Bad Request", text("Connection verification failed", "Bağlantı doğrulanamadı"),
                        text("Security state mismatch. Please close this tab and try again.",
                             "Güvenlik durumu uyuşmadı. Bu sekmeyi kapatıp yeniden deneyebilirsiniz."),
                        failureAccent});
        return std::nullopt;
    }
    if (!error.empty()) {
        const auto message = param("error_description").value_or(error);
        answer(client, {400, "Bad Request", text("Connection declined", "Bağlantı reddedildi"), message, failureAccent});
        return TanuCreditsError::signInFailed(message);
    }
    if (code.empty()) {
        answer(client, {400, "Bad Request", text("Missing authorization code", "Yetkilendirme kodu eksik"),
                        text("You can close this tab and try connecting again.",
                             "Bu sekmeyi kapatıp yeniden bağlanmayı deneyebilirsiniz."),
                        missingCodeAccent});
        return std::nullopt;
    }
    return TanuLoopbackCallbackHit{code, std::move(client)};
}

// A connection whose request line is still arriving.
struct PendingConnection {
    TanuSocket socket;
    std::string held;
    std::chrono::steady_clock::time_point deadline;
};

// Connections read side by side; beyond this many the oldest is dropped.
constexpr std::size_t maxPendingConnections = 16;

} // namespace

Outcome blockingAcceptLoop(int listenFD, const std::string& expectedState, double timeoutSeconds,
                           TanuLoopbackCancelSignal& cancelSignal, double connectionTimeoutSeconds)
{
    using Clock = std::chrono::steady_clock;
    auto later = [](double seconds) {
        return Clock::now() +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::min(seconds, 1e9)));
    };
    const double wait = std::isnan(timeoutSeconds) ? 1.0 : std::max(timeoutSeconds, 1.0);
    const auto deadline = later(wait);
    const double perConnection = connectionTimeoutSeconds > 0 ? connectionTimeoutSeconds : 0.001;
    const TanuLanguage language = TanuLanguage::current();

    // Every connection is read without blocking, side by side, so neither a
    // silent one nor a slow one holds up the browser, a cancel or the deadline.
    std::vector<PendingConnection> pending;
    if (cancelSignal.isCancelled())
        return TanuCreditsError::signInCancelled();
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline)
            return TanuCreditsError::signInTimedOut();
        std::erase_if(pending, [&](const PendingConnection& c) { return c.deadline <= now; });
        auto wake = deadline;
        for (const auto& c : pending)
            wake = std::min(wake, c.deadline);

        const int pipeFD = cancelSignal.readFD();
        std::vector<pollfd> fds{{listenFD, POLLIN, 0}, {pipeFD, POLLIN, 0}};
        for (const auto& c : pending)
            fds.push_back({c.socket.fd(), POLLIN, 0});
        const double untilWake = std::chrono::duration<double, std::milli>(wake - now).count();
        const int waitMs = static_cast<int>(std::clamp(std::ceil(untilWake), 1.0, 60000.0));
        // A negative descriptor (no pipe) is skipped by poll.
        const int ready = ::poll(fds.data(), fds.size(), waitMs);
        if (ready < 0) {
            if (errno == EINTR) {
                if (cancelSignal.isCancelled())
                    return TanuCreditsError::signInCancelled();
                continue;
            }
            return TanuCreditsError::signInFailed(fmt::format("Loopback poll error ({}).", errno));
        }
        if (cancelSignal.isCancelled() || (pipeFD >= 0 && (fds[1].revents & (POLLIN | POLLERR | POLLHUP))))
            return TanuCreditsError::signInCancelled();
        if (ready == 0)
            continue;

        // Read what arrived; a request line that is complete (or a connection
        // that ended) is served below, in the order the connections came.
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
            if (n <= 0 || requestLineIsComplete(c.held))
                complete.push_back(std::move(c));
        }
        std::erase_if(pending, [](const PendingConnection& c) { return !c.socket.isOpen(); });

        if (fds[0].revents & POLLIN) {
            for (;;) {
                TanuSocket client(::accept4(listenFD, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
                if (!client.isOpen()) {
                    if (isTransientAcceptError(errno))
                        break;
                    return TanuCreditsError::signInFailed(fmt::format("Loopback accept error ({}).", errno));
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
            if (auto outcome = serve(c.socket, *target, expectedState, language))
                return std::move(*outcome);
        }
        if (cancelSignal.isCancelled())
            return TanuCreditsError::signInCancelled();
    }
}

} // namespace TanuLoopbackHTTP

} // namespace tanu::kit
