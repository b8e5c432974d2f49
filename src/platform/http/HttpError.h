#pragma once

#include <stdexcept>
#include <string>

namespace tanu::platform {

// Why a transfer failed before a complete answer arrived. A reply with any
// status (404, 500 …) is an answer, not an HttpError.
enum class HttpErrorKind {
    timedOut,          // connect, total or idle time-out ran out
    cannotResolveHost, // the name did not resolve
    cannotConnect,     // nobody accepted the connection (refused, unreachable, TLS handshake)
    cancelled,         // the request's cancellation check said stop
    tooLarge,          // the answer passed the request's byte cap
    connectionLost,    // the connection broke in the middle of the answer
    notHttp,           // the other side answered, but not in HTTP
    invalidUrl,        // the address could not be parsed or names an unsupported scheme
    other,
};

// A transport failure of HttpClient, with the host the request actually went
// to (after redirects), so messages can name it.
class HttpError : public std::runtime_error {
  public:
    HttpError(HttpErrorKind kind, std::string host, const std::string& message)
        : std::runtime_error(message), kind_(kind), host_(std::move(host))
    {
    }
    HttpErrorKind kind() const { return kind_; }
    const std::string& host() const { return host_; }
    // One short sentence for users ("The request timed out."); what() keeps
    // the transport's own detail for logs.
    std::string summary() const;

  private:
    HttpErrorKind kind_;
    std::string host_;
};

} // namespace tanu::platform
