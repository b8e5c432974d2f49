#pragma once

#include "kit/Cloud/Account/TanuCreditsError.h"
#include "platform/http/LoopbackServer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tanu::kit {

// Wakes a waiting callback server at once; any thread may cancel.
using TanuLoopbackCancelSignal = platform::LoopbackCancelSignal;

// The browser's callback: the code, and the still-open connection that the
// sign-in answers with its final page.
struct TanuLoopbackCallbackHit {
    std::string code;
    platform::Socket client;
};

// The sign-in's callback server on 127.0.0.1 (platform::serveLoopback).
namespace TanuLoopbackHTTP {

using Listener = platform::LoopbackListener;

// A non-blocking listening socket on 127.0.0.1 with a port the system
// chose; throws TanuCreditsError::signInFailed.
Listener bindEphemeralLoopback();

// Serves the browser until a callback carries the expected state and a
// code, the portal reports an error (with the expected state), the deadline
// (at least 1 s) passes or the signal is cancelled. A request with another
// state is answered with the verification page and the wait goes on, so no
// other page or program can end the sign-in. Connections are read side by
// side without blocking, each with `connectionTimeoutSeconds` to send its
// request line. Never throws.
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
