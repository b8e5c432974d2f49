#pragma once

// The kit's one HTTP client (libcurl underneath). Calls block until the answer
// is in, so run them on a worker thread, never on the main thread.
//
//   HttpRequest request;
//   request.method = "POST";
//   request.url = "https://example.org/v1/notes";
//   request.headers.add("Content-Type", "application/json");
//   request.body = R"({"text":"hi"})";
//   request.totalTimeout = std::chrono::seconds(30);
//   request.isCancelled = [&] { return stopFlag.load(); };
//   HttpResponse response = HttpClient::send(request);   // throws HttpError
//   if (response.status == 201) { ... response.body ... }
//
// Streaming (server-sent events, long answers): body bytes reach the consumer
// as they arrive; the consumer returns false to stop, which ends the transfer
// without an error:
//
//   HttpStreamResult result = HttpClient::stream(request,
//       [&](const HttpResponseHead& head) { return head.status == 200; },
//       [&](std::string_view chunk) { parser.feed(chunk); return !parser.done(); });
//   if (result.stoppedByConsumer) { ... }
//
// Any status is an answer (HttpResponse.status); only transport failures throw
// HttpError, with a kind and the host actually used. Nothing of libcurl leaks.

#include "platform/http/HttpError.h"
#include "platform/http/HttpHeaders.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tanu::platform {

struct HttpRequest {
    std::string method = "GET"; // any token: GET, POST, PUT, PATCH, DELETE, HEAD …
    std::string url;            // http:// or https:// only
    HttpHeaders headers;        // line breaks inside names and values are dropped
    std::string body;           // sent as is (bytes); Content-Length follows its size

    std::chrono::milliseconds connectTimeout{std::chrono::seconds(15)};
    // The whole transfer; zero means no limit (streams use idleTimeout instead).
    std::chrono::milliseconds totalTimeout{std::chrono::seconds(60)};
    // Longest stretch without a byte received once connected; zero means none.
    // Checked with the cancellation, so it holds to within about a second.
    std::chrono::milliseconds idleTimeout{0};
    // The most body bytes read; an answer that announces or delivers more
    // fails with HttpErrorKind::tooLarge.
    std::size_t maxResponseBytes = 64u * 1024u * 1024u;
    bool followRedirects = true; // at most five, http and https only

    // Asked while the transfer runs, several times a second when bytes flow and
    // about once a second when they do not (on the calling thread); true stops
    // it with HttpErrorKind::cancelled.
    std::function<bool()> isCancelled;
};

// Status line and header fields of the final answer (after redirects).
struct HttpResponseHead {
    int status = 0;
    HttpHeaders headers;
    std::string url; // the address that answered
};

struct HttpResponse : HttpResponseHead {
    std::string body;
};

struct HttpStreamResult : HttpResponseHead {
    std::size_t bytesReceived = 0;
    bool stoppedByConsumer = false; // a consumer returned false; not an error
};

class HttpClient {
  public:
    HttpClient() = delete;

    // Sends the request and reads the whole answer. Throws HttpError.
    static HttpResponse send(const HttpRequest& request);

    // Sends the request and hands the body to onData chunk by chunk as it
    // arrives. onHead (may be empty) sees status and headers before the first
    // body byte. Either returning false stops the transfer: the result then
    // says stoppedByConsumer. A broken or timed-out transfer throws HttpError;
    // an exception thrown by a callback is rethrown here.
    static HttpStreamResult stream(const HttpRequest& request,
                                   const std::function<bool(const HttpResponseHead&)>& onHead,
                                   const std::function<bool(std::string_view chunk)>& onData);
};

} // namespace tanu::platform
