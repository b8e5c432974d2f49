/*
 * Runs an httplib server on a background thread, records what clients send and answers with the
 * test's own handlers or queued replies. A request passes the pre-routing hook, which disguises
 * its content type, and then dispatch, which restores it, stores a record and picks a route, a
 * scripted reply or a 404. Test and server threads share the routes, queue, records and hold
 * counter under mutex_; changed_ wakes waiters when a request is recorded, replies are released or
 * the server stops.
 */
#include "support/LoopbackHttpServer.h"

#include <optional>
#include <stdexcept>
#include <strings.h>

namespace tanu::test {

namespace {
// httplib parses multipart bodies into parts and leaves the body empty; tests
// want the raw bytes, so the content type is hidden from it until the handler.
constexpr const char* hiddenContentType = "X-Loopback-Content-Type";
} // namespace

std::string RecordedRequest::header(const std::string& name) const
{
    for (const auto& [key, value] : headers) {
        // HTTP header names ignore case, so "content-type" finds "Content-Type". A header sent
        // with an empty value gives the same result as an absent one.
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            return value;
        }
    }
    return {};
}

LoopbackHttpServer::LoopbackHttpServer()
{
    server_.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        auto& editable = const_cast<httplib::Request&>(request);
        auto found = editable.headers.find("Content-Type");
        if (found != editable.headers.end()) {
            // Copied first, because erase invalidates the iterator.
            std::string value = found->second;
            editable.headers.erase(found);
            editable.headers.emplace(hiddenContentType, value);
            editable.headers.emplace("Content-Type", "application/octet-stream");
        }
        // Unhandled lets httplib go on to read the body and match the catch-all routes below.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        dispatch(request, response);
    };
    server_.Get(".*", handler);
    server_.Post(".*", handler);
    server_.Put(".*", handler);
    server_.Patch(".*", handler);
    server_.Delete(".*", handler);
    server_.Options(".*", handler);
    // Binding before the thread starts means port_ is final, and url() usable, once the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("The loopback HTTP server could not bind 127.0.0.1");
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A server destroyed right after construction is thus already running when stop() is called.
    while (!server_.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        std::lock_guard lock(mutex_);
        // Set and announced before the join, so handlers waiting in pause() or on a held reply
        // return instead of keeping the thread alive.
        stopping_ = true;
    }
    changed_.notify_all();
    server_.stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::string LoopbackHttpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::route(const std::string& method, const std::string& path, Handler handler)
{
    std::lock_guard lock(mutex_);
    // A second route for the same method and path replaces the first.
    routes_[{method, path}] = std::move(handler);
}

void LoopbackHttpServer::script(std::vector<ScriptedReply> replies)
{
    std::lock_guard lock(mutex_);
    for (auto& reply : replies) {
        scripted_.push_back(std::move(reply));
    }
}

void LoopbackHttpServer::holdReplies()
{
    std::lock_guard lock(mutex_);
    holding_ = true;
}

void LoopbackHttpServer::release(std::size_t count)
{
    {
        std::lock_guard lock(mutex_);
        // Releases add up even when nothing is waiting: after release(2), the next two held
        // replies pass without a pause.
        released_ += count;
    }
    changed_.notify_all();
}

std::vector<RecordedRequest> LoopbackHttpServer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackHttpServer::requestCount() const
{
    std::lock_guard lock(mutex_);
    return requests_.size();
}

bool LoopbackHttpServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // Counts from construction, not from this call: with two requests already recorded, waiting
    // for 3 needs just one more.
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

void LoopbackHttpServer::pause(std::chrono::milliseconds duration) const
{
    std::unique_lock lock(mutex_);
    // The wait gives up mutex_ while sleeping, so other requests can still be recorded.
    changed_.wait_for(lock, duration, [&] { return stopping_; });
}

bool LoopbackHttpServer::stopping() const
{
    std::lock_guard lock(mutex_);
    return stopping_;
}

void LoopbackHttpServer::dispatch(const httplib::Request& request, httplib::Response& response)
{
    RecordedRequest record;
    record.method = request.method;
    record.path = request.path;
    record.body = request.body;
    for (const auto& [key, value] : request.params) {
        record.query.emplace(key, value);
    }
    const bool hidden = request.has_header(hiddenContentType);
    for (const auto& [key, value] : request.headers) {
        // The record shows the client's own content type under its usual name; the substitute is
        // dropped.
        if (key == hiddenContentType) {
            record.headers.emplace_back("Content-Type", value);
        } else if (!(hidden && strcasecmp(key.c_str(), "Content-Type") == 0)) {
            record.headers.emplace_back(key, value);
        }
    }

    if (hidden) {
        // Handlers see the request as it was sent.
        auto& editable = const_cast<httplib::Request&>(request);
        const std::string original = editable.get_header_value(hiddenContentType);
        editable.headers.erase(hiddenContentType);
        editable.headers.erase("Content-Type");
        editable.headers.emplace("Content-Type", original);
    }

    Handler handler;
    std::optional<ScriptedReply> reply;
    {
        // Recording and choosing under one lock keeps scripted replies in the order of the
        // records. Routes are looked up first, so a routed request uses up no scripted reply.
        std::lock_guard lock(mutex_);
        requests_.push_back(record);
        if (auto found = routes_.find({request.method, request.path}); found != routes_.end()) {
            // Copied so that it can run with mutex_ free; a handler calling pause() or stopping()
            // locks it again.
            handler = found->second;
        } else if (!scripted_.empty()) {
            reply = std::move(scripted_.front());
            scripted_.pop_front();
        }
    }
    // Announced before any hold, so waitForRequests can return while the reply is still held back.
    changed_.notify_all();

    if (reply) {
        std::unique_lock lock(mutex_);
        if (holding_) {
            changed_.wait(lock, [&] { return released_ > 0 || stopping_; });
            // Stopping can end the wait with no release left; the check keeps the unsigned counter
            // from wrapping below zero.
            if (released_ > 0) {
                --released_;
            }
        }
    }

    if (handler) {
        handler(request, response);
    } else if (reply) {
        response.status = reply->status;
        for (const auto& [key, value] : reply->headers) {
            response.set_header(key, value);
        }
        response.set_content(reply->body, reply->contentType);
    } else {
        response.status = 404;
        response.set_content("no reply scripted", "text/plain");
    }
}

} // namespace tanu::test
