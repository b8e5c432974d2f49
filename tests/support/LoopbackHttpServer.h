#pragma once

// An HTTP server inside the test, on 127.0.0.1 and a port the system picks.
// It runs on its own threads from construction to destruction and records
// every request (method, path, query, headers, raw body: multipart bodies are
// kept byte for byte, not parsed).
//
//   tanu::test::LoopbackHttpServer server;
//   server.script({{201, R"({"id":"A1"})"}, {500, "oops"}});     // answers in order
//   server.route("GET", "/slow", [&](const httplib::Request&, httplib::Response& res) {
//       server.pause(std::chrono::milliseconds(200));           // returns early when the server stops
//       res.set_content("late", "text/plain");
//   });
//   request.url = server.url("/v1/feedback");
//   ... send ...
//   auto seen = server.requests();   // seen[0].method, .path, .header("Content-Type"), .body
//
// A route answers every request of its method and exact path; other requests
// take the next scripted answer; with none left they get 404.
//
// To see a client's state while its request is in flight, hold the answers:
//   server.holdReplies();            // scripted answers wait from now on
//   ... send, check the waiting state ...
//   server.release();                // the next held answer goes out

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tanu::test {

struct RecordedRequest {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (any case); empty when absent.
    std::string header(const std::string& name) const;
};

struct ScriptedReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
};

class LoopbackHttpServer {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path = "") const;

    void route(const std::string& method, const std::string& path, Handler handler);
    void script(std::vector<ScriptedReply> replies);

    // From now on each scripted answer waits for a release() (or the server
    // stopping) before it is sent.
    void holdReplies();
    // Lets `count` more held answers go out.
    void release(std::size_t count = 1);

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    // Waits until at least count requests came in (or the time is up).
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // Sleeps in a handler, but no longer than until the server stops.
    void pause(std::chrono::milliseconds duration) const;
    bool stopping() const;

  private:
    void dispatch(const httplib::Request& request, httplib::Response& response);

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::map<std::pair<std::string, std::string>, Handler> routes_;
    std::deque<ScriptedReply> scripted_;
    bool holding_ = false;
    std::size_t released_ = 0;
    std::vector<RecordedRequest> requests_;
};

} // namespace tanu::test
