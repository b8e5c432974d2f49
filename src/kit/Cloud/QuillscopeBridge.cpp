/*
 * Talks over loopback HTTP to a Quillscope program on this machine, to read web pages through it
 * or to open links in it. Requests that need the token go through call(), which reads the token
 * file anew, checks the path and the owner of the port, and only then sends; checkHealth() sends
 * its own request without a token. A page lookup opens an agent, takes its text and releases the
 * agent in the background, while an external link is opened and released in turn. Failures in
 * call() arrive as exceptions, which openExternalLink() turns into false or ignores.
 */
#include "kit/Cloud/QuillscopeBridge.h"

#include "platform/http/HttpClient.h"
#include "platform/net/ListeningSocket.h"
#include "platform/paths/Paths.h"
#include "platform/unicode/Unicode.h"
#include "platform/unicode/Utf8.h"

#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tanu::kit {

using platform::HttpClient;
using platform::HttpRequest;
using platform::Json;
namespace unicode = platform::unicode;

namespace {

// The token file's text when it is the user's own regular file that nobody
// else may read or write.
std::optional<std::string> readPrivateFile(const std::filesystem::path& path)
{
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps the
    // open from waiting when the path is a pipe without a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<std::string> text;
    // The tests use the open descriptor, so they describe the very file that is read, even if the
    // path is replaced meanwhile. Mode 0600 passes; 0640 does not, since 0640 & 077 leaves 040. A
    // file over 65536 bytes is refused.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0 &&
        info.st_size <= 64 * 1024) {
        std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
        ssize_t n = ::read(fd, bytes.data(), bytes.size());
        if (n >= 0) {
            // The file may have shrunk since fstat, so the text is cut to the bytes that were
            // read.
            bytes.resize(static_cast<std::size_t>(n));
            if (unicode::isValidUtf8(bytes))
                text = std::move(bytes);
        }
    }
    ::close(fd);
    return text;
}

std::chrono::milliseconds milliseconds(double seconds)
{
    // Negative seconds become 0 and fractions of a millisecond are dropped: 1.5 gives 1500, 0.0019
    // gives 1.
    return std::chrono::milliseconds(static_cast<long long>(std::max(0.0, seconds) * 1000));
}

// Null for missing and for empty text alike, so a caller can fall through to its next source with
// one test.
const std::string* nonEmptyText(const Json& object, const char* key)
{
    const std::string* text = object.stringMember(key);
    return text && !text->empty() ? text : nullptr;
}

} // namespace

QuillscopeBridge::QuillscopeBridge(int port, const std::optional<std::filesystem::path>& baseDirectory) : port_(port)
{
    if (baseDirectory) {
        base_ = *baseDirectory;
    } else {
        // The fallback directory is set only with the default locations; a directory given by the
        // caller is searched alone.
        const auto home = platform::paths::homeDirectory();
        base_ = home / ".quillscope";
        fallback_ = home / ".duvaduzoviz";
    }
}

QuillscopeBridge& QuillscopeBridge::shared()
{
    static QuillscopeBridge bridge;
    return bridge;
}

std::optional<std::string> QuillscopeBridge::readToken() const
{
    std::vector<std::filesystem::path> candidates{tokenFileURL()};
    if (fallback_)
        candidates.push_back(*fallback_ / "token");
    for (const auto& candidate : candidates)
        if (auto text = readPrivateFile(candidate)) {
            std::string token = unicode::trimmed(*text);
            // A token needs at least 16 characters. A shorter one does not end the search; the
            // next candidate is still tried.
            if (unicode::graphemeCount(token) > 15)
                return token;
        }
    return std::nullopt;
}

QuillscopeBridge::Health QuillscopeBridge::checkHealth() const
{
    Health health;
    try {
        HttpRequest request;
        request.url = fmt::format("http://127.0.0.1:{}/api/health", port_);
        request.totalTimeout = std::chrono::milliseconds(1500);
        request.connectTimeout = std::chrono::milliseconds(1500);
        request.followRedirects = false;
        auto response = HttpClient::send(request);
        if (response.status != 200)
            return health;
        auto object = Json::parse(response.body);
        const Json* ok = object.isObject() ? object.find("ok") : nullptr;
        // Only a JSON boolean true counts; a number or the text "true" is not accepted.
        if (!ok || !ok->isBool() || !ok->asBool())
            return health;
        // Set before the version is looked up, so an answer without a version still counts as
        // running.
        health.running = true;
        if (const std::string* version = object.stringMember("version"))
            health.version = *version;
    } catch (const std::exception&) {
    }
    return health;
}

Json QuillscopeBridge::call(const std::string& path, const std::string& method, const std::optional<Json>& body,
                            double timeoutSeconds) const
{
    auto token = readToken();
    if (!token) {
        std::string searched = tokenFileURL().string();
        if (fallback_)
            searched += ", " + (*fallback_ / "token").string();
        throw QuillscopeBridgeError(401, "Quillscope API token not found (" + searched + ").");
    }
    const std::string route = !path.empty() && path.front() == '/' ? path : "/" + path;
    // Blanks, control characters and non-ASCII bytes do not belong in a request line, and "#"
    // would cut off the rest as a fragment. A query after "?" passes.
    for (unsigned char c : route)
        if (c <= 0x20 || c >= 0x7F || c == '#' || c == '\\')
            throw QuillscopeBridgeError(400, "Invalid Quillscope endpoint path.");
    // The token goes only to a program of this user: check who holds the port.
    if (auto owner = platform::net::loopbackListenerOwner(port_); owner && *owner != ::getuid())
        throw QuillscopeBridgeError(403, fmt::format("The program listening on 127.0.0.1:{} belongs to another user; "
                                                     "the Quillscope token was not sent.",
                                                     port_));
    HttpRequest request;
    request.method = method;
    request.url = fmt::format("http://127.0.0.1:{}{}", port_, route);
    request.totalTimeout = milliseconds(timeoutSeconds);
    // Redirects are not followed, so the bearer token stays with this address; a 302 falls outside
    // 200 to 299 and ends as an error below.
    request.followRedirects = false;
    request.headers.add("Authorization", "Bearer " + *token);
    request.headers.add("Content-Type", "application/json");
    if (body && method != "GET")
        request.body = body->dump({.sortKeys = false, .escapeSlashes = false});
    auto response = HttpClient::send(request);
    // Stays empty when the body is not a JSON object: a 200 with plain text still succeeds, and a
    // 503 without an "error" text reports "HTTP 503".
    Json object = Json::object();
    try {
        auto parsed = Json::parse(response.body);
        if (parsed.isObject())
            object = std::move(parsed);
    } catch (const platform::JsonError&) {
    }
    if (response.status >= 200 && response.status <= 299)
        return object;
    const std::string* error = object.stringMember("error");
    throw QuillscopeBridgeError(response.status, error ? *error : fmt::format("HTTP {}", response.status));
}

bool QuillscopeBridge::isOpenableAddress(const std::string& url)
{
    const std::string lower = unicode::lowercased(unicode::trimmed(url));
    for (const char* scheme : {"http://", "https://"})
        if (lower.rfind(scheme, 0) == 0 && lower.size() > std::string_view(scheme).size())
            return url == unicode::trimmed(url);
    return false;
}

std::string QuillscopeBridge::ephemeralWebLookup(const std::string& url, const std::string& agentId) const
{
    if (!isOpenableAddress(url))
        throw QuillscopeBridgeError(400, "Only http and https addresses can be opened in Quillscope.");
    Json open = Json::object();
    open.set("agentId", agentId);
    open.set("url", url);
    open.set("ephemeral", true);
    // Asks for the page text in the same answer, which can save the separate snapshot call below.
    open.set("snapshot", true);
    open.set("tokenMode", "max");
    open.set("focus", false);
    open.set("aiClient", "rezurodo");
    // If this throws, the Release object does not exist yet and no release is sent.
    Json opened = call("/api/agent/open", "POST", open, 30);

    // Whatever happens next, the throw-away agent is released afterwards.
    struct Release {
        QuillscopeBridge bridge;
        std::string agentId;
        ~Release()
        {
            // The thread works on its own copies because it can outlive both this object and the
            // calling bridge. Being detached, it spares the caller the wait of up to 30 seconds;
            // an exception leaving it would end the program, so failures are caught inside.
            std::thread([bridge = bridge, agentId = agentId] {
                try {
                    Json body = Json::object();
                    body.set("agentId", agentId);
                    body.set("deleteProfile", true);
                    bridge.call("/api/agent/release", "POST", body, 30);
                } catch (const std::exception&) {
                }
            }).detach();
        }
    } release{*this, agentId};

    if (const Json* snapshot = opened.find("snapshot"); snapshot && snapshot->isObject())
        if (const std::string* text = nonEmptyText(*snapshot, "compactText"))
            return *text;
    Json request = Json::object();
    request.set("agentId", agentId);
    request.set("format", "compact");
    // Reached only when the open answer held no compact text. The agent is not released yet, as
    // that happens when the function is left.
    Json snapshot = call("/api/agent/snapshot", "POST", request, 30);
    if (const std::string* text = nonEmptyText(snapshot, "compactText"))
        return *text;
    if (const std::string* text = nonEmptyText(snapshot, "text"))
        return *text;
    // With no text in either answer the caller gets this sentence instead of an empty string.
    return "Loaded " + url + " via Quillscope.";
}

bool QuillscopeBridge::openExternalLink(const std::string& url, const std::string& agentId, bool bringToFront) const
{
    // The address is tested first, so a bad one costs no request. The health check has a limit of
    // 1.5 seconds, so a silent port is given up sooner than by the open call with its 8.
    if (!isOpenableAddress(url) || !checkHealth().running)
        return false;
    try {
        Json open = Json::object();
        open.set("agentId", agentId);
        open.set("url", url);
        open.set("focus", bringToFront);
        open.set("aiClient", "rezurodo");
        call("/api/agent/open", "POST", open, 8);
    } catch (const std::exception&) {
        return false;
    }
    // The page is already open here, so a failed release does not change the result. Unlike after
    // a lookup, deleteProfile is not sent.
    try {
        Json release = Json::object();
        release.set("agentId", agentId);
        call("/api/agent/release", "POST", release, 4);
    } catch (const std::exception&) {
    }
    return true;
}

} // namespace tanu::kit
