/*
 * Drives the loopback sign-in listener over real sockets, with one HTTP request per connection, as
 * a browser would make it. The accept loop runs on another thread and ends with a callback hit or
 * an error, which the tests collect through a future. Requests that do not settle the sign-in are
 * answered while the loop goes on waiting. Timing checks use wide bounds, so they tell a prompt
 * end from a wait for a silent connection.
 */
#include "kit/Cloud/Account/TanuLoopbackHTTP.h"

#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <future>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tanu::kit;
using Result = std::variant<TanuLoopbackCallbackHit, TanuCreditsError>;

namespace {

// Opens a bare TCP connection and sends nothing, which an HTTP client cannot do. The caller owns
// the descriptor and must close it.
int rawConnect(std::uint16_t port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    return fd;
}

// A browser standing in: one GET on its own connection.
httplib::Result browse(std::uint16_t port, const std::string& target)
{
    httplib::Client client("127.0.0.1", port);
    // Bounds the wait for an answer, so a loop that fails to reply makes the test fail instead of
    // hanging.
    client.set_read_timeout(5, 0);
    return client.Get(target.c_str());
}

// Holds a bound listener and its cancel signal for one run of the accept loop. The port is known
// before the loop starts, so a test can connect right after run().
struct Server {
    Server() : listener(TanuLoopbackHTTP::bindEphemeralLoopback()) {}
    std::future<Result> run(double timeout, double connectionTimeout = 5)
    {
        // The timeouts are copied, but the listener and signal are reached through this, so the
        // Server must outlive the run. Tests declare it before the future, whose destructor waits
        // for the thread.
        return std::async(std::launch::async, [=, this] {
            return TanuLoopbackHTTP::blockingAcceptLoop(listener.socket.fd(), "the-state", timeout, signal,
                                                        connectionTimeout);
        });
    }
    TanuLoopbackHTTP::Listener listener;
    TanuLoopbackCancelSignal signal;
};

// Throws std::bad_variant_access if the loop ended with a hit, which fails the test.
const TanuCreditsError& errorOf(const Result& r)
{
    return std::get<TanuCreditsError>(r);
}

} // namespace

TEST(TanuLoopbackHTTPTest, OnlyTheRightStateEndsTheWait)
{
    // The page titles below are compared in English.
    TanuLanguage::setCurrent(TanuLanguage::en);
    Server server;
    ASSERT_GT(server.listener.port, 0);
    auto done = server.run(30, 0.3);
    const auto port = server.listener.port;

    auto favicon = browse(port, "/favicon.ico");
    ASSERT_TRUE(favicon);
    EXPECT_EQ(favicon->status, 204);
    EXPECT_EQ(favicon->body, "");

    struct Refused {
        const char* target;
        const char* title;
        const char* accent;
    };
    // A code of blanks counts as missing even with the right state, and a broken percent escape
    // makes the request invalid. The state is judged before a portal error is believed.
    const Refused refused[] = {
        {"/callback?code=%20%20&state=the-state", "Missing authorization code", TanuLoopbackHTTP::missingCodeAccent},
        {"/callback?code=abc", "Connection verification failed", TanuLoopbackHTTP::failureAccent},
        {"/callback?code=abc&state=", "Connection verification failed", TanuLoopbackHTTP::failureAccent},
        {"/callback?code=abc&state=forged", "Connection verification failed", TanuLoopbackHTTP::failureAccent},
        // A page that only knows the address cannot end the sign-in with an error.
        {"/callback?error=access_denied&state=forged", "Connection verification failed",
         TanuLoopbackHTTP::failureAccent},
        {"/callback?error=access_denied", "Connection verification failed", TanuLoopbackHTTP::failureAccent},
        {"/callback?code=%zz&state=the-state", "Invalid request", TanuLoopbackHTTP::failureAccent},
    };
    for (const auto& r : refused) {
        auto answer = browse(port, r.target);
        ASSERT_TRUE(answer) << r.target;
        EXPECT_EQ(answer->status, 400) << r.target;
        // All of these share status 400, so the title and the accent colour tell which check
        // refused the request.
        EXPECT_NE(answer->body.find(std::string("<title>") + r.title + "</title>"), std::string::npos) << r.target;
        EXPECT_NE(answer->body.find(std::string("color:") + r.accent), std::string::npos) << r.target;
    }

    // A connection reset before it is served, and one that never speaks.
    int aborted = rawConnect(port);
    // Lingering for zero seconds makes close() send a reset instead of an orderly end, so the loop
    // meets a connection that is already dead.
    linger hard{1, 0};
    ::setsockopt(aborted, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(aborted);
    int silent = rawConnect(port);
    // Longer than the 0.3 second connection timeout given to run() above.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    char byte;
    // A result of 0 means the other side closed the connection; -1 would be an error.
    EXPECT_EQ(::recv(silent, &byte, 1, 0), 0) << "the silent connection is closed";
    ::close(silent);

    // The wait is still on; the later of two codes counts, items without "=" are ignored.
    EXPECT_EQ(done.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    // The request needs its own thread: its answer is written further down, after the loop has
    // returned the open connection in the hit. Calling browse() here would block until its read
    // timeout.
    std::promise<httplib::Result> browser;
    std::thread request(
        [&] { browser.set_value(browse(port, "/callback?flag&code=first&code=%20second%20&state=the-state")); });
    auto result = done.get();
    ASSERT_TRUE(std::holds_alternative<TanuLoopbackCallbackHit>(result));
    auto& hit = std::get<TanuLoopbackCallbackHit>(result);
    // The value is percent-decoded and then trimmed: "%20second%20" becomes "second".
    EXPECT_EQ(hit.code, "second");
    TanuLoopbackHTTP::writeRawResponse(hit.client.fd(),
                                       TanuLoopbackHTTP::pageResponse(200, "OK", "Done", "ok", "#3ee6a8"));
    hit.client.reset();
    request.join();
    auto page = browser.get_future().get();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
}

TEST(TanuLoopbackHTTPTest, PortalErrorWithTheRightStateEndsTheSignIn)
{
    TanuLanguage::setCurrent(TanuLanguage::tr);
    Server server;
    auto done = server.run(30);
    auto declined = browse(server.listener.port, "/callback?error=access_denied&state=the-state");
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->status, 400);
    EXPECT_NE(declined->body.find("<title>Bağlantı reddedildi</title>"), std::string::npos);
    EXPECT_NE(declined->body.find(">access_denied</p>"), std::string::npos);
    // With no description in the query, the error code itself becomes the message.
    EXPECT_EQ(errorOf(done.get()), TanuCreditsError::signInFailed("access_denied"));

    Server second;
    auto next = second.run(30);
    // The description is preferred to the code "x". The error carries the decoded text as it is;
    // escaping belongs to the page.
    browse(second.listener.port, "/cb?error=x&error_description=%3Cb%3E%20no&state=the-state");
    EXPECT_EQ(errorOf(next.get()), TanuCreditsError::signInFailed("<b> no"));
    // The language is shared by the whole process, and other tests here expect English.
    TanuLanguage::setCurrent(TanuLanguage::en);
}

TEST(TanuLoopbackHTTPTest, ShortOrInvalidTimeoutsWaitOneSecond)
{
    const double nan = std::nan("");
    // The three waits run side by side, so together they take about one second. One after another
    // they would reach three and break the upper bound.
    Server zero, negative, notANumber;
    const auto start = std::chrono::steady_clock::now();
    auto a = zero.run(0), b = negative.run(-5), c = notANumber.run(nan);
    for (auto* f : {&a, &b, &c})
        EXPECT_EQ(errorOf(f->get()), TanuCreditsError::signInTimedOut());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(950));
    EXPECT_LT(elapsed, std::chrono::seconds(3));
}

TEST(TanuLoopbackHTTPTest, CancelEndsTheWaitAtOnce)
{
    Server before;
    // The signal stays set, so a loop started afterwards ends at once, and a second cancel changes
    // nothing.
    before.signal.cancel();
    before.signal.cancel();
    EXPECT_EQ(errorOf(before.run(30).get()), TanuCreditsError::signInCancelled());

    Server during;
    auto done = during.run(30);
    // Gives the loop time to enter its wait, so that the cancel has to wake it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    during.signal.cancel();
    EXPECT_EQ(errorOf(done.get()), TanuCreditsError::signInCancelled());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Closed after the loop has returned, since the loop waits on this signal.
    during.signal.close();
    during.signal.cancel(); // only the flag after close
    EXPECT_TRUE(during.signal.isCancelled());
    EXPECT_EQ(during.signal.readFD(), -1);
}

// A connection that never speaks holds up neither the browser, nor a cancel,
// nor the deadline (each took its 5-second receive time before).
TEST(TanuLoopbackHTTPTest, SilentConnectionsHoldNothingUp)
{
    Server cancelled;
    auto done = cancelled.run(30, 5);
    // Connects before the browser does, so the favicon is answered while this connection is still
    // open.
    int silent = rawConnect(cancelled.listener.port);
    auto favicon = browse(cancelled.listener.port, "/favicon.ico");
    ASSERT_TRUE(favicon);
    EXPECT_EQ(favicon->status, 204);
    const auto start = std::chrono::steady_clock::now();
    cancelled.signal.cancel();
    EXPECT_EQ(errorOf(done.get()), TanuCreditsError::signInCancelled());
    // Half of the 5 second connection timeout: a loop stuck on the silent connection would overrun
    // it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    ::close(silent);

    Server timed;
    const auto began = std::chrono::steady_clock::now();
    auto expired = timed.run(1, 5);
    std::vector<int> quiet;
    for (int i = 0; i < 3; ++i)
        quiet.push_back(rawConnect(timed.listener.port));
    EXPECT_EQ(errorOf(expired.get()), TanuCreditsError::signInTimedOut());
    // The deadline is 1 second. Waiting 5 seconds for even one of the three connections would
    // break this bound.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(3500));
    for (int fd : quiet)
        ::close(fd);
}

TEST(TanuLoopbackHTTPTest, PageEscapesAndCountsUtf8Bytes)
{
    auto page = TanuLoopbackHTTP::pageResponse(400, "Bad Request", "A & <B>", "\"ş\"", "#ff647c");
    const auto split = page.find("\r\n\r\n");
    ASSERT_NE(split, std::string::npos);
    const auto head = page.substr(0, split);
    // Skips the four characters of the blank line that ends the head.
    const auto body = page.substr(split + 4);
    EXPECT_EQ(head.rfind("HTTP/1.1 400 Bad Request\r\nContent-Type: text/html; charset=utf-8\r\n", 0), 0u);
    // "ş" takes two bytes in UTF-8, so a length counted in characters would be too small and cut
    // off the page's end.
    EXPECT_NE(head.find("Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close"), std::string::npos);
    EXPECT_NE(body.find("<title>A &amp; &lt;B&gt;</title>"), std::string::npos);
    EXPECT_NE(body.find(">&quot;ş&quot;</p>"), std::string::npos);
    EXPECT_EQ(body.rfind("<!doctype html>\n<html lang=\"en\">\n", 0), 0u);
}
