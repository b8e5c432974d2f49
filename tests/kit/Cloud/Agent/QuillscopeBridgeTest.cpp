/*
 * Tests the client of a local Quillscope service: finding its token, calling its HTTP interface,
 * and opening pages through it. Most tests script a loopback server's replies in order, then read
 * the recorded requests to see what was sent and, just as much, what was not. An agent that was
 * opened has to be released again, so the request counts matter. The last test covers a
 * neighbouring helper that finds which user owns a listening port.
 */
#include "kit/Cloud/Agent/QuillscopeBridge.h"
#include "platform/net/ListeningSocket.h"

#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

#include <arpa/inet.h>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tanu::kit;
using tanu::platform::Json;
using tanu::test::LoopbackHttpServer;
using tanu::test::makeTempDir;
using tanu::test::ScriptedReply;
namespace fs = std::filesystem;

namespace {

// Sixteen characters, the shortest length accepted as a token.
const std::string token16 = "0123456789abcdef";

// Writes the token file and sets its mode explicitly. The stream creates files according to the
// umask and leaves the mode of an existing file unchanged, so without chmod the privacy check
// would depend on the machine and on earlier writes.
void writeToken(const fs::path& folder, const std::string& text, unsigned mode = 0600)
{
    fs::create_directories(folder);
    std::ofstream(folder / "token") << text;
    ::chmod((folder / "token").c_str(), mode);
}

ScriptedReply reply(int status, std::string body)
{
    ScriptedReply scripted;
    scripted.status = status;
    scripted.body = std::move(body);
    return scripted;
}

// Runs a call and returns the code of its bridge error, or 0 if it threw nothing. Other exceptions
// pass through and fail the test.
int codeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const QuillscopeBridgeError& error) {
        return error.code();
    }
    return 0;
}

} // namespace

TEST(QuillscopeBridgeTest, TokensMustBeLongEnoughAndPrivate)
{
    auto base = makeTempDir("qs");
    QuillscopeBridge bridge(1, base);
    EXPECT_EQ(bridge.tokenFileURL(), base / "token");
    // The newline at the end is trimmed before the length is judged.
    writeToken(base, token16 + "\n");
    EXPECT_EQ(bridge.readToken(), token16);
    // One character short of the limit.
    writeToken(base, token16.substr(0, 15));
    EXPECT_FALSE(bridge.readToken());
    // Readable by others: not a secret any more.
    writeToken(base, token16, 0644);
    EXPECT_FALSE(bridge.readToken());
    // ...and the error says which file was refused and why.
    try {
        // The 401 comes from the token check, which runs before a connection to port 1 is tried.
        bridge.call("/api/agent/open", "POST", std::nullopt, 1);
        ADD_FAILURE();
    } catch (const QuillscopeBridgeError& error) {
        EXPECT_EQ(error.code(), 401);
        EXPECT_EQ(std::string(error.what()), "Quillscope API token not usable: " + (base / "token").string() +
                                                 " may be read or written by other users (mode 0644); only its "
                                                 "owner may have access (chmod 600).");
    }
    // Removed so that the last part of this test meets a missing file rather than a refused one.
    fs::remove(base / "token");

    // The default folders, with the older one as fallback.
    auto home = fs::path(std::getenv("HOME"));
    QuillscopeBridge defaults(1);
    EXPECT_EQ(defaults.baseDirectoryURL(), home / ".quillscope");
    // Five characters are too few, so this file exists but is unusable, and the search moves on to
    // the older folder.
    writeToken(home / ".quillscope", "short");
    writeToken(home / ".duvaduzoviz", "legacy-token-0123456789");
    EXPECT_EQ(defaults.readToken(), "legacy-token-0123456789");
    // An explicit base never looks at the fallback.
    EXPECT_FALSE(QuillscopeBridge(1, home / ".quillscope").readToken());

    // Without a token nothing is sent, and the error names the files searched.
    try {
        QuillscopeBridge(1, base).call("/api/agent/open", "POST", std::nullopt, 1);
        ADD_FAILURE();
    } catch (const QuillscopeBridgeError& error) {
        EXPECT_EQ(error.code(), 401);
        EXPECT_EQ(std::string(error.what()), "Quillscope API token not found (" + (base / "token").string() + ").");
    }
}

TEST(QuillscopeBridgeTest, HealthAndCalls)
{
    LoopbackHttpServer server;
    auto base = makeTempDir("qs");
    writeToken(base, token16);
    QuillscopeBridge bridge(server.port(), base);
    // Health needs the JSON value true: the text "true" does not count, and neither does an error
    // status. These replies are used up by the three checks below.
    server.script({reply(200, R"({"ok":true,"version":"1.4"})"), reply(200, R"({"ok":"true"})"), reply(503, "")});
    auto health = bridge.checkHealth();
    EXPECT_TRUE(health.running);
    EXPECT_EQ(health.version, "1.4");
    EXPECT_FALSE(bridge.checkHealth().running);
    EXPECT_FALSE(bridge.checkHealth().running);
    // The health check sends no token.
    EXPECT_EQ(server.requests()[0].header("Authorization"), "");
    EXPECT_EQ(server.requests()[0].path, "/api/health");

    // The first four replies serve the calls below in order. The fifth stays unused, because the
    // path with a space is refused before sending.
    server.script({reply(200, R"({"a":1})"), reply(200, "[1]"), reply(404, R"({"error":"no such agent"})"),
                   reply(500, ""), reply(200, "{}")});
    // The missing leading slash is added, and the body given for a GET is dropped.
    EXPECT_EQ(bridge.call("api/health", "GET", Json::parse(R"({"x":1})"), 2), Json::parse(R"({"a":1})"));
    // A reply that is valid JSON but not an object becomes an empty object.
    EXPECT_EQ(bridge.call("/api/x", "POST", std::nullopt, 2), Json::object());
    try {
        bridge.call("/api/x", "POST", Json::object(), 2);
        ADD_FAILURE();
    } catch (const QuillscopeBridgeError& error) {
        EXPECT_EQ(error.code(), 404);
        // The service's own error text is preferred; the empty reply below falls back to the
        // status number.
        EXPECT_STREQ(error.what(), "no such agent");
    }
    try {
        bridge.call("/api/x", "POST", Json::object(), 2);
        ADD_FAILURE();
    } catch (const QuillscopeBridgeError& error) {
        EXPECT_EQ(error.code(), 500);
        EXPECT_STREQ(error.what(), "HTTP 500");
    }
    EXPECT_EQ(codeOf([&] { bridge.call("/api/has space", "POST", std::nullopt, 2); }), 400);
    auto seen = server.requests();
    // Three health checks and four calls; the refused path adds nothing.
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[3].path, "/api/health");
    EXPECT_EQ(seen[3].body, ""); // a GET sends no body
    EXPECT_EQ(seen[3].header("Authorization"), "Bearer " + token16);
    // A missing body is sent as empty, while an empty object in the next request is sent as "{}".
    EXPECT_EQ(seen[4].body, "");
    EXPECT_EQ(seen[5].body, "{}");
}

TEST(QuillscopeBridgeTest, LookupReleasesItsAgent)
{
    LoopbackHttpServer server;
    auto base = makeTempDir("qs");
    writeToken(base, "fifteen-chars-x"
                     "y"); // 16
    QuillscopeBridge bridge(server.port(), base);

    server.script({reply(200, R"({"snapshot":{"compactText":"PAGE: Example"}})"), reply(200, "{}")});
    // The text comes straight from the open reply, so no separate snapshot is requested.
    EXPECT_EQ(bridge.ephemeralWebLookup("https://example.org/", "agent-1"), "PAGE: Example");
    // Released before the lookup returned: a program may end right after it.
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(Json::parse(seen[0].body),
              Json::parse(R"({"agentId":"agent-1","url":"https://example.org/","ephemeral":true,"snapshot":true,)"
                          R"("tokenMode":"max","focus":false,"aiClient":"rezurodo"})"));
    EXPECT_EQ(seen[1].path, "/api/agent/release");
    // A lookup leaves nothing behind: its release also deletes the profile, unlike the one after
    // openExternalLink.
    EXPECT_EQ(Json::parse(seen[1].body), Json::parse(R"({"agentId":"agent-1","deleteProfile":true})"));

    // No compact text on open: a snapshot request; with neither text, the fixed line.
    LoopbackHttpServer second;
    QuillscopeBridge other(second.port(), base);
    // The three replies answer the open, the snapshot and the release. An empty text counts as
    // none.
    second.script({reply(200, "{}"), reply(200, R"({"text":""})"), reply(200, "{}")});
    EXPECT_EQ(other.ephemeralWebLookup("http://a.test/", "b"), "Loaded http://a.test/ via Quillscope.");
    ASSERT_EQ(second.requestCount(), 3u);
    EXPECT_EQ(Json::parse(second.requests()[1].body), Json::parse(R"({"agentId":"b","format":"compact"})"));

    // A failed open sends no release; a failed snapshot still releases.
    LoopbackHttpServer third;
    QuillscopeBridge failing(third.port(), base);
    // The first lookup uses one reply and the second uses three: open, failed snapshot and
    // release. A release after the failed open would take the second reply and shift the rest.
    third.script(
        {reply(500, R"({"error":"busy"})"), reply(200, "{}"), reply(502, R"({"error":"gone"})"), reply(200, "{}")});
    EXPECT_EQ(codeOf([&] { failing.ephemeralWebLookup("https://a.test/", "c"); }), 500);
    // The snapshot's 502 must reach the caller although the release after it succeeds.
    EXPECT_EQ(codeOf([&] { failing.ephemeralWebLookup("https://a.test/", "c"); }), 502);
    auto paths = third.requests();
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[1].path, "/api/agent/open");
    EXPECT_EQ(paths[3].path, "/api/agent/release");
}

namespace {

// A listener on 127.0.0.1 that answers every connection with `answer` and
// closes it: something that is not an HTTP server.
class RawListener {
  public:
    explicit RawListener(std::string answer) : answer_(std::move(answer))
    {
        // The port in the address stays zero, so the kernel picks a free one and getsockname reads
        // it back.
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 4) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback listener");
        port_ = ntohs(address.sin_port);
        // Started last, once the descriptor and port are set, because the thread uses fd_ without
        // a lock.
        thread_ = std::thread([this] {
            for (;;) {
                // Fails once the destructor shuts the socket down, which is how the thread ends.
                int client = ::accept(fd_, nullptr, nullptr);
                if (client < 0)
                    return;
                // One read is enough; the request is not looked at.
                char request[4096];
                (void)::recv(client, request, sizeof request, 0);
                (void)::send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
                ::close(client);
            }
        });
    }
    // The order matters. The shutdown wakes the blocked accept, join waits for the thread, and the
    // descriptor is closed last, so its number cannot be reused while the thread still holds it.
    ~RawListener()
    {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }

  private:
    std::string answer_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

} // namespace

TEST(QuillscopeBridgeTest, AListenerThatDoesNotSpeakHTTPIsA502)
{
    auto base = makeTempDir("qs");
    writeToken(base, token16);
    // The second answer contains a zero byte, so its length of 14 is given; otherwise the string
    // would end there.
    for (const std::string& answer :
         {std::string("SSH-2.0-OpenSSH_9.2\r\n"), std::string("\x16\x03\x01\x00\x05hello\r\n\r\n", 14)}) {
        RawListener listener(answer);
        QuillscopeBridge bridge(listener.port(), base);
        try {
            bridge.call("/api/agent/open", "POST", Json::object(), 5);
            ADD_FAILURE() << answer;
        } catch (const QuillscopeBridgeError& error) {
            EXPECT_EQ(error.code(), 502) << answer;
            EXPECT_STREQ(error.what(), "No HTTP response from Quillscope.");
        }
        // The same answer makes a call throw, but a health check just reports that nothing is
        // running.
        EXPECT_FALSE(bridge.checkHealth().running);
    }
}

TEST(QuillscopeBridgeTest, OnlyWebAddressesReachTheBrowser)
{
    LoopbackHttpServer server;
    auto base = makeTempDir("qs");
    writeToken(base, token16);
    QuillscopeBridge bridge(server.port(), base);
    // A missing host and a leading blank are refused as well as other schemes.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,<b>x</b>", "http://",
                            " https://a.test/", "ftp://a.test/"}) {
        EXPECT_EQ(codeOf([&] { bridge.ephemeralWebLookup(url, "a"); }), 400) << url;
        // The same refusal shows as false here, since this method reports failure by its result.
        EXPECT_FALSE(bridge.openExternalLink(url, "a", true)) << url;
    }
    // Every address was turned away before a request was made, even the health check.
    EXPECT_EQ(server.requestCount(), 0u);

    // The first three replies serve health, open and release; the last two serve health and a
    // failed open.
    server.script({reply(200, R"({"ok":true})"), reply(200, "{}"), reply(200, "{}"), reply(200, R"({"ok":true})"),
                   reply(400, "{}")});
    // The scheme is matched without regard to case, and the address is passed on as it was
    // written.
    EXPECT_TRUE(bridge.openExternalLink("HTTPS://a.test/x", "ext", true));
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(Json::parse(seen[1].body),
              Json::parse(R"({"agentId":"ext","url":"HTTPS://a.test/x","focus":true,"aiClient":"rezurodo"})"));
    EXPECT_EQ(Json::parse(seen[2].body), Json::parse(R"({"agentId":"ext"})"));
    EXPECT_FALSE(bridge.openExternalLink("https://a.test/", "ext", false));
    EXPECT_EQ(server.requestCount(), 5u); // no release after a failed open

    QuillscopeBridge nobody(1, base);
    // With no service answering, the result is false rather than an exception.
    EXPECT_FALSE(nobody.openExternalLink("https://a.test/", "x", false));
}

TEST(QuillscopeBridgeTest, TheListeningSocketsOwnerIsReadFromTheKernel)
{
    const std::string table =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 0100007F:BAD3 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1001        0 1 1 0\n"
        "   1: 0100007F:1F90 0100007F:E371 01 00000000:00000000 03:0000066A 00000000     7        0 0 3 0\n"
        "   2: 00000000:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1002        0 2 1 0\n"
        "   3: 0200007F:0050 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1003        0 3 1 0\n";
    EXPECT_EQ(tanu::platform::net::loopbackListenerOwner(47827, table), 1001u);
    EXPECT_EQ(tanu::platform::net::loopbackListenerOwner(8080, table), 1002u); // the wildcard, not the connection
    EXPECT_FALSE(tanu::platform::net::loopbackListenerOwner(80, table));       // another address
    LoopbackHttpServer server;
    // Without a table the live one is read. The server runs in this process, so its owner is the
    // current user.
    EXPECT_EQ(tanu::platform::net::loopbackListenerOwner(server.port()), ::getuid());
}
