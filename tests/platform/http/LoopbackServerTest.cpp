#include "platform/http/LoopbackServer.h"

#include <arpa/inet.h>
#include <future>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

using namespace tanu::platform;

namespace {

Socket connectTo(std::uint16_t port)
{
    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(socket.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    timeval limit{5, 0}; // a server that never closes fails the test instead of hanging it
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return socket;
}

// Everything the server sends until it closes the connection.
std::string readToEnd(const Socket& socket)
{
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::recv(socket.fd(), buffer, sizeof buffer, 0)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

} // namespace

// Only whole request lines reach the handler, in the order they became
// whole, also when one arrives in pieces; a connection without a readable
// request line is closed unanswered, and the handler decides when the wait ends.
TEST(LoopbackServerTest, HandsOnWholeRequestLinesUntilTheHandlerEndsTheWait)
{
    auto listener = listenOnEphemeralLoopbackPort();
    ASSERT_NE(listener.port, 0);
    LoopbackCancelSignal signal;
    std::vector<std::string> targets;
    auto served = std::async(std::launch::async, [&] {
        return serveLoopback(listener.socket.fd(), 30, signal, 5, [&](const std::string& target, Socket& client) {
            targets.push_back(target);
            sendAll(client.fd(), loopbackResponse(200, "OK", "text/plain", target));
            return target == "/end";
        });
    });

    auto split = connectTo(listener.port);
    sendAll(split.fd(), "GET /sp");
    for (const char* unreadable : {"\xff\xfe /bad HTTP/1.1\r\n", "HELLO\r\n"}) {
        auto socket = connectTo(listener.port);
        sendAll(socket.fd(), unreadable);
        EXPECT_EQ(readToEnd(socket), "");
    }
    auto first = connectTo(listener.port);
    sendAll(first.fd(), "GET /first HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(readToEnd(first),
              "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 6\r\nConnection: close\r\n\r\n/first");
    sendAll(split.fd(), "lit?a=1 HTTP/1.1\r\n");
    EXPECT_NE(readToEnd(split).find("\r\n\r\n/split?a=1"), std::string::npos);
    auto last = connectTo(listener.port);
    sendAll(last.fd(), "GET /end HTTP/1.1\r\n");
    EXPECT_EQ(served.get().kind, LoopbackWaitEnd::Kind::answered);
    EXPECT_EQ(targets, (std::vector<std::string>{"/first", "/split?a=1", "/end"}));
}
