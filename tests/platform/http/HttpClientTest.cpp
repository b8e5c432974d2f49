/*
 * Runs the HTTP client against a real server on the loopback interface, which each test starts for
 * itself. Answers are either scripted in advance or produced by route handlers that pause, stream
 * or break off on purpose. Handlers run on the server's side while the test thread waits in send()
 * or stream(), so values that both sides change or read during a transfer are atomic. Failures are
 * judged by the kind and host of the HttpError, mostly through failureKind().
 */
#include "platform/http/HttpClient.h"
#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

using namespace tanu::platform;
using tanu::test::LoopbackHttpServer;
using namespace std::chrono_literals;

namespace {

// Sends the request and turns the expected HttpError into its kind. The host is written only when
// such an error is caught. If the request succeeds, the recorded failure fails the test, whatever
// the caller does with the returned value. Exceptions of other types pass through.
HttpErrorKind failureKind(const HttpRequest& request, std::string* host = nullptr)
{
    try {
        HttpClient::send(request);
    } catch (const HttpError& error) {
        if (host != nullptr) {
            *host = error.host();
        }
        return error.kind();
    }
    ADD_FAILURE() << "no HttpError for " << request.url;
    return HttpErrorKind::other;
}

// A port nobody listens on: a server's, after it stopped.
int closedPort()
{
    std::optional<LoopbackHttpServer> server;
    server.emplace();
    const int port = server->port();
    server.reset();
    return port;
}

} // namespace

TEST(HttpClientTest, SendsMethodHeadersAndBodyAndReadsTheAnswer)
{
    LoopbackHttpServer server;
    for (const std::string method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
        SCOPED_TRACE(method);
        server.script({{201, "answer-" + method, "text/plain", {{"X-Request-Id", "R-7"}}}});
        HttpRequest request;
        request.method = method;
        request.url = server.url("/v1/items?x=1");
        request.headers.add("Authorization", "Bearer abc");
        request.headers.add("X-Empty", "");
        // Line breaks in a header value must not start a new header. The CR and LF are dropped, so
        // the server sees the single value "TanuX-Injected: 1" and no X-Injected header.
        request.headers.add("User-Agent", "Tanu\r\nX-Injected: 1");
        if (method != "GET") {
            // The length is given because the body contains a NUL: 5 + 2 + 5 + 1 + 3 = 16 bytes.
            // Built from the pointer alone, the string would end after 12.
            request.body = std::string("line1\r\nline2\0end", 16);
        }
        const HttpResponse response = HttpClient::send(request);
        EXPECT_EQ(response.status, 201);
        EXPECT_EQ(response.body, "answer-" + method);
        // Header names are looked up without regard to case, here in lower case and below in upper
        // case.
        EXPECT_EQ(response.headers.value("x-request-id"), "R-7");
        EXPECT_EQ(response.headers.value("CONTENT-TYPE"), "text/plain");
        EXPECT_FALSE(response.headers.value("X-Missing").has_value());

        const auto seen = server.requests().back();
        EXPECT_EQ(seen.method, method);
        EXPECT_EQ(seen.path, "/v1/items");
        EXPECT_EQ(seen.query.find("x")->second, "1");
        EXPECT_EQ(seen.header("authorization"), "Bearer abc");
        EXPECT_EQ(seen.header("X-Empty"), "");
        EXPECT_EQ(seen.header("User-Agent"), "TanuX-Injected: 1");
        EXPECT_EQ(seen.header("X-Injected"), "");
        EXPECT_EQ(seen.header("Expect"), "");
        EXPECT_EQ(seen.body, request.body);
    }
}

TEST(HttpClientTest, ErrorStatusesAreAnswersNotFailures)
{
    LoopbackHttpServer server;
    // Two answers for the two sends below, used in this order.
    server.script({{422, R"({"error":"bad"})", "application/json", {}}, {500, "down", "text/plain", {}}});
    HttpRequest request;
    request.method = "POST";
    request.url = server.url("/x");
    EXPECT_EQ(HttpClient::send(request).status, 422);
    const auto second = HttpClient::send(request);
    EXPECT_EQ(second.status, 500);
    EXPECT_EQ(second.body, "down");
    EXPECT_EQ(second.url, server.url("/x"));
}

TEST(HttpClientTest, TransportFailuresHaveAKindAndTheHost)
{
    LoopbackHttpServer server;
    server.route("GET", "/slow", [&](const httplib::Request&, httplib::Response& response) {
        server.pause(3s);
        response.set_content("late", "text/plain");
    });
    server.route("GET", "/silent-stream", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
            // One byte arrives, then nothing for 3 s, ten times the idle limit of 300 ms set
            // below.
            sink.write("a", 1);
            server.pause(3s);
            sink.done();
            return true;
        });
    });
    server.route("GET", "/go-elsewhere", [&](const httplib::Request&, httplib::Response& response) {
        // The same server under another name, so that the reported host shows which hop failed.
        response.set_redirect("http://localhost:" + std::to_string(server.port()) + "/slow");
    });

    struct Case {
        std::string name;
        HttpRequest request;
        HttpErrorKind kind;
        std::string host;
    };
    HttpRequest slow;
    slow.url = server.url("/slow");
    slow.totalTimeout = 200ms;
    HttpRequest idle;
    idle.url = server.url("/silent-stream");
    idle.totalTimeout = 0ms;
    idle.idleTimeout = 300ms;
    HttpRequest refused;
    refused.url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
    // Copied from slow to keep its 200 ms limit, which then runs out at the redirect's target.
    HttpRequest redirected = slow;
    redirected.url = server.url("/go-elsewhere");
    HttpRequest notHttp;
    notHttp.url = "ftp://127.0.0.1/file";
    HttpRequest garbage;
    garbage.url = "not an address";

    // The host is reported even when the scheme is refused, as for the ftp address; it is empty
    // only where the text has no address to take it from.
    const std::vector<Case> cases = {
        {"total time-out", slow, HttpErrorKind::timedOut, "127.0.0.1"},
        {"idle time-out", idle, HttpErrorKind::timedOut, "127.0.0.1"},
        {"refused", refused, HttpErrorKind::cannotConnect, "127.0.0.1"},
        {"host after redirect", redirected, HttpErrorKind::timedOut, "localhost"},
        {"other scheme", notHttp, HttpErrorKind::invalidUrl, "127.0.0.1"},
        {"no address", garbage, HttpErrorKind::invalidUrl, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string host;
        EXPECT_EQ(failureKind(c.request, &host), c.kind);
        EXPECT_EQ(host, c.host);
    }
}

TEST(HttpClientTest, CancellationStopsARunningTransfer)
{
    LoopbackHttpServer server;
    server.route("GET", "/slow", [&](const httplib::Request&, httplib::Response& response) {
        server.pause(5s);
        response.set_content("late", "text/plain");
    });
    // Set by the canceller thread and read through isCancelled by the transfer, hence atomic.
    std::atomic<bool> stop{false};
    HttpRequest request;
    request.url = server.url("/slow");
    request.isCancelled = [&] { return stop.load(); };
    std::thread canceller([&] {
        // Waits until the request has reached the server, so that the flag stops a running
        // transfer and not one that has yet to start.
        server.waitForRequests(1);
        std::this_thread::sleep_for(50ms);
        stop = true;
    });
    EXPECT_EQ(failureKind(request), HttpErrorKind::cancelled);
    canceller.join();

    // Cancelled before it starts: nothing is sent.
    EXPECT_EQ(failureKind(request), HttpErrorKind::cancelled);
    // Still the one request of the first call: the flag was not reset, so the second call ended
    // before reaching the server.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST(HttpClientTest, TheByteCapHoldsForAnnouncedAndUnannouncedLengths)
{
    LoopbackHttpServer server;
    const std::string thousand(1000, 'x');
    server.route("GET", "/sized", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(thousand, "text/plain");
    });
    server.route("GET", "/chunked", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
            for (int i = 0; i < 10; ++i) {
                sink.write(thousand.data(), 100);
            }
            sink.done();
            return true;
        });
    });
    for (const std::string path : {"/sized", "/chunked"}) {
        SCOPED_TRACE(path);
        HttpRequest request;
        request.url = server.url(path);
        // The cap is inclusive: 1000 bytes pass under a cap of 1000 and fail under 999. With
        // /sized the length is announced up front; with /chunked the excess shows only while the
        // ten pieces of 100 bytes are counted.
        request.maxResponseBytes = 1000;
        EXPECT_EQ(HttpClient::send(request).body, thousand);
        request.maxResponseBytes = 999;
        EXPECT_EQ(failureKind(request), HttpErrorKind::tooLarge);
    }
}

TEST(HttpClientTest, StreamingDeliversChunksAsTheyArrive)
{
    LoopbackHttpServer server;
    std::atomic<int> sent{0};
    server.route("GET", "/events", [&](const httplib::Request&, httplib::Response& response) {
        response.set_header("X-Stream", "yes");
        response.set_chunked_content_provider("text/event-stream", [&](size_t, httplib::DataSink& sink) {
            for (int i = 0; i < 3; ++i) {
                const std::string chunk = "data: " + std::to_string(i) + "\n\n";
                // Counted before the write: the client may read the chunk
                // before this thread runs again.
                ++sent;
                sink.write(chunk.data(), chunk.size());
                // Keeps the chunks apart in time, so that they arrive singly and the first can be
                // read before the second is counted.
                server.pause(150ms);
            }
            sink.done();
            return true;
        });
    });
    HttpRequest request;
    request.url = server.url("/events");
    std::optional<int> statusBeforeData;
    std::vector<std::string> chunks;
    // Stays at -1 if no chunk arrives, which the check for 1 below would reveal.
    int sentWhenFirstArrived = -1;
    const auto result = HttpClient::stream(
        request,
        [&](const HttpResponseHead& head) {
            statusBeforeData = head.status;
            EXPECT_EQ(head.headers.value("x-stream"), "yes");
            return true;
        },
        [&](std::string_view chunk) {
            if (chunks.empty()) {
                sentWhenFirstArrived = sent.load();
            }
            chunks.emplace_back(chunk);
            return true;
        });
    EXPECT_EQ(statusBeforeData, 200);
    EXPECT_FALSE(result.stoppedByConsumer);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(chunks, (std::vector<std::string>{"data: 0\n\n", "data: 1\n\n", "data: 2\n\n"}));
    // A client that collected the whole body before delivering it would see 3 here.
    EXPECT_EQ(sentWhenFirstArrived, 1);
    // Three chunks of 9 bytes: six for "data: ", one digit and two line feeds.
    EXPECT_EQ(result.bytesReceived, 27u);
}

TEST(HttpClientTest, AConsumerStopIsNotABrokenTransfer)
{
    LoopbackHttpServer server;
    server.route("GET", "/endless", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
            // Ends when the server shuts down or a write fails because the client has gone;
            // otherwise the handler would run on after the consumer stopped.
            while (!server.stopping() && sink.write("tick", 4)) {
                server.pause(20ms);
            }
            return false;
        });
    });
    server.route("GET", "/broken", [&](const httplib::Request&, httplib::Response& response) {
        // Announces 100 bytes, sends 10, then hangs up.
        response.set_content_provider(100, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
            sink.write("0123456789", 10);
            return false;
        });
    });

    HttpRequest request;
    request.url = server.url("/endless");
    int seen = 0;
    // The first chunk returns true and the second false. A count of exactly 2 shows that nothing
    // is delivered after the refusal. The head callback may be null.
    const auto stopped = HttpClient::stream(request, nullptr, [&](std::string_view) { return ++seen < 2; });
    EXPECT_TRUE(stopped.stoppedByConsumer);
    EXPECT_EQ(seen, 2);

    // Refusing at the head also counts as a consumer stop, and the status already received is
    // still reported.
    const auto refusedAtHead = HttpClient::stream(
        request, [](const HttpResponseHead&) { return false; },
        [](std::string_view) {
            ADD_FAILURE() << "no body after the head was refused";
            return true;
        });
    EXPECT_TRUE(refusedAtHead.stoppedByConsumer);
    EXPECT_EQ(refusedAtHead.status, 200);

    request.url = server.url("/broken");
    EXPECT_EQ(failureKind(request), HttpErrorKind::connectionLost);
    // failureKind() goes through send(), so the streaming path needs its own check. ADD_FAILURE
    // does not throw, so the handler below cannot hide it.
    try {
        HttpClient::stream(request, nullptr, [](std::string_view) { return true; });
        ADD_FAILURE() << "a broken stream must throw";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpErrorKind::connectionLost);
    }

    request.url = server.url("/endless");
    // An exception from the consumer reaches the caller with its own type, not wrapped in an
    // HttpError.
    EXPECT_THROW(HttpClient::stream(request, nullptr,
                                    [](std::string_view) -> bool { throw std::logic_error("consumer failed"); }),
                 std::logic_error);
}
