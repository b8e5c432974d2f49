#include "kit/Cloud/Agent/QuillscopeBridge.h"

#include "platform/http/HttpClient.h"
#include "platform/net/ListeningSocket.h"
#include "platform/paths/Paths.h"
#include "platform/unicode/Unicode.h"
#include "platform/unicode/Utf8.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tanu::kit {

using platform::HttpClient;
using platform::HttpRequest;
using platform::Json;
namespace unicode = platform::unicode;

namespace {

// A token file's text when it is the user's own regular file that nobody
// else may read or write; otherwise none, with why it was refused (a missing
// file needs no reason).
struct TokenFile {
    std::optional<std::string> text;
    std::optional<std::string> refusal;
};

// Opens first and then examines the open descriptor with fstat, so the checks and the read concern
// the same file even if the path is replaced in between. At most one of the two fields is set on
// return; neither is set when the file does not exist.
TokenFile readPrivateFile(const std::filesystem::path& path)
{
    TokenFile file;
    // O_NOFOLLOW makes a link in the last path component fail with ELOOP. O_NONBLOCK keeps the
    // open from waiting for a writer if the path is a FIFO, which the regular-file check then
    // refuses.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Copied at once, because building the strings below may change errno.
        const int error = errno;
        if (error == ELOOP)
            file.refusal = path.string() + " is a symbolic link";
        else if (error != ENOENT && error != ENOTDIR)
            file.refusal = fmt::format("{} could not be read ({})", path.string(), std::strerror(error));
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        file.refusal = path.string() + " is not a regular file";
    } else if (info.st_uid != ::getuid()) {
        file.refusal = path.string() + " belongs to another user";
    } else if ((info.st_mode & 077) != 0) {
        // The mask 077 covers all group and other bits: mode 0640 leaves 040 and is refused, while
        // 0600 and 0400 leave 0 and pass. The message masks with 07777 to drop the file-type bits,
        // so it shows 0640.
        file.refusal = fmt::format("{} may be read or written by other users (mode {:04o}); only its owner may have "
                                   "access (chmod 600)",
                                   path.string(), info.st_mode & 07777);
    } else if (info.st_size > 64 * 1024) {
        file.refusal = path.string() + " is larger than 64 KiB";
    } else {
        // The size test above bounds this allocation to 64 KiB.
        std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
        ssize_t n = ::read(fd, bytes.data(), bytes.size());
        if (n < 0) {
            file.refusal = fmt::format("{} could not be read ({})", path.string(), std::strerror(errno));
        } else {
            // read may deliver fewer bytes than fstat reported, for instance if the file shrank;
            // without the cut the text would end in NUL bytes.
            bytes.resize(static_cast<std::size_t>(n));
            if (unicode::isValidUtf8(bytes))
                file.text = std::move(bytes);
            else
                file.refusal = path.string() + " is not UTF-8 text";
        }
    }
    ::close(fd);
    return file;
}

// Negative times become 0 and fractions of a millisecond are cut off: 1.5 gives 1500, 0.0004 gives
// 0.
std::chrono::milliseconds milliseconds(double seconds)
{
    return std::chrono::milliseconds(static_cast<long long>(std::max(0.0, seconds) * 1000));
}

// Treats a missing member and an empty text alike, so the lookup can fall through to its next
// source with one test.
const std::string* nonEmptyText(const Json& object, const char* key)
{
    const std::string* text = object.stringMember(key);
    return text && !text->empty() ? text : nullptr;
}

} // namespace

// The second folder is set only when no base is given; a caller that names its own folder never
// gets a token from the home directory.
QuillscopeBridge::QuillscopeBridge(int port, const std::optional<std::filesystem::path>& baseDirectory) : port_(port)
{
    if (baseDirectory) {
        base_ = *baseDirectory;
    } else {
        const auto home = platform::paths::homeDirectory();
        base_ = home / ".quillscope";
        fallback_ = home / ".duvaduzoviz";
    }
}

QuillscopeBridge& QuillscopeBridge::shared()
{
    // Built on the first call with the default port and folders; C++ guarantees that concurrent
    // first calls construct it once.
    static QuillscopeBridge bridge;
    return bridge;
}

QuillscopeBridge::TokenSearch QuillscopeBridge::findToken() const
{
    TokenSearch search;
    std::vector<std::filesystem::path> candidates{tokenFileURL()};
    if (fallback_)
        candidates.push_back(*fallback_ / "token");
    // A refused or too short token does not end the search. Its refusal is kept, but call()
    // reports it only if no later candidate supplies a token.
    for (const auto& candidate : candidates) {
        auto file = readPrivateFile(candidate);
        if (file.refusal)
            search.refusals.push_back(*file.refusal);
        if (!file.text)
            continue;
        std::string token = unicode::trimmed(*file.text);
        // Counted in graphemes after trimming, so 16 is the shortest accepted length. A shorter
        // token adds no refusal, and with no other reason recorded the error says "not found".
        if (unicode::graphemeCount(token) > 15) {
            search.token = std::move(token);
            return search;
        }
    }
    return search;
}

std::optional<std::string> QuillscopeBridge::readToken() const
{
    return findToken().token;
}

QuillscopeBridge::Health QuillscopeBridge::checkHealth() const
{
    Health health;
    try {
        HttpRequest request;
        request.url = fmt::format("http://127.0.0.1:{}/api/health", port_);
        request.totalTimeout = std::chrono::milliseconds(1500);
        request.connectTimeout = std::chrono::milliseconds(1500);
        // A redirect is taken as it is, so its 3xx status fails the test below and counts as not
        // running.
        request.followRedirects = false;
        auto response = HttpClient::send(request);
        if (response.status != 200)
            return health;
        auto object = Json::parse(response.body);
        const Json* ok = object.isObject() ? object.find("ok") : nullptr;
        // Demands the JSON value true; {"ok": 1} or {"ok": "true"} leaves running false. Another
        // program that merely answers 200 on this port is thus not mistaken for the browser.
        if (!ok || !ok->isBool() || !ok->asBool())
            return health;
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
    // Everything that can be rejected locally is rejected before the request is built, so the 401,
    // 400 and 403 errors of these first steps mean that nothing was sent.
    auto search = findToken();
    if (!search.token) {
        // A file that is there but was refused is named with the reason.
        if (!search.refusals.empty()) {
            std::string reasons;
            for (const auto& refusal : search.refusals)
                reasons += (reasons.empty() ? "" : "; ") + refusal;
            throw QuillscopeBridgeError(401, "Quillscope API token not usable: " + reasons + ".");
        }
        std::string searched = tokenFileURL().string();
        if (fallback_)
            searched += ", " + (*fallback_ / "token").string();
        throw QuillscopeBridgeError(401, "Quillscope API token not found (" + searched + ").");
    }
    const std::string* token = &*search.token;
    // The slash closes the port number in the URL. Without it the path "5/x" after port 47891
    // would be read as port 478915.
    const std::string route = !path.empty() && path.front() == '/' ? path : "/" + path;
    // Refuses spaces, control characters such as line breaks, DEL and all non-ASCII bytes, plus
    // '#', which would start a fragment. '?' and '%' pass, so callers can send queries and must
    // percent-encode the rest themselves.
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
    // Following a redirect could lead the request away from the port whose owner was just checked.
    // A 3xx answer ends as an error with its status instead.
    request.followRedirects = false;
    request.headers.add("Authorization", "Bearer " + *token);
    request.headers.add("Content-Type", "application/json");
    // A body given with GET is dropped without an error.
    if (body && method != "GET")
        request.body = body->dump({.sortKeys = false, .escapeSlashes = false});
    platform::HttpResponse response;
    try {
        response = HttpClient::send(request);
    } catch (const platform::HttpError& error) {
        // Just this kind is turned into a bridge error; timeouts, refused connections and the like
        // keep their HttpError type for the caller.
        if (error.kind() == platform::HttpErrorKind::notHttp)
            throw QuillscopeBridgeError(502, "No HTTP response from Quillscope.");
        throw;
    }
    // Stays empty when the body is not a JSON object, so a 204 without a body succeeds with {} and
    // an HTML error page still yields "HTTP 500" below.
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
    const std::string lower = unicode::asciiLowercased(unicode::trimmed(url));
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
    open.set("snapshot", true);
    open.set("tokenMode", "max");
    open.set("focus", false);
    open.set("aiClient", "rezurodo");
    Json opened = call("/api/agent/open", "POST", open, 30);

    // Whatever happens next, the throw-away agent is released before the
    // lookup returns (within the release's own time limit), so a program that
    // ends right after the lookup leaves no agent behind.
    struct Release {
        // References suffice because the guard is a local of the lookup and dies before the bridge
        // and the caller's id do.
        const QuillscopeBridge& bridge;
        const std::string& agentId;
        ~Release()
        {
            // A destructor is noexcept by default, so an exception leaving it would end the
            // program. Swallowing it also keeps the lookup's own result or error.
            try {
                Json body = Json::object();
                body.set("agentId", agentId);
                body.set("deleteProfile", true);
                bridge.call("/api/agent/release", "POST", body, 30);
            } catch (const std::exception&) {
            }
        }
    } release{*this, agentId};

    // The open request already asked for a snapshot; using it saves the second request. The text
    // is copied into the return value before the guard's release runs.
    if (const Json* snapshot = opened.find("snapshot"); snapshot && snapshot->isObject())
        if (const std::string* text = nonEmptyText(*snapshot, "compactText"))
            return *text;
    Json request = Json::object();
    request.set("agentId", agentId);
    request.set("format", "compact");
    Json snapshot = call("/api/agent/snapshot", "POST", request, 30);
    if (const std::string* text = nonEmptyText(snapshot, "compactText"))
        return *text;
    // Plain text is taken only when the compact form is missing or empty.
    if (const std::string* text = nonEmptyText(snapshot, "text"))
        return *text;
    // Reached when the page gave no text at all; the caller gets a sentence instead of an empty
    // string.
    return "Loaded " + url + " via Quillscope.";
}

bool QuillscopeBridge::openExternalLink(const std::string& url, const std::string& agentId, bool bringToFront) const
{
    // The address is tested first, so a bad one costs no request. The short health probe then
    // spares the longer open call when nothing answers.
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
    // The page is already open, so a failed release does not change the result. Unlike the lookup,
    // this body does not ask for the profile to be deleted.
    try {
        Json release = Json::object();
        release.set("agentId", agentId);
        call("/api/agent/release", "POST", release, 4);
    } catch (const std::exception&) {
    }
    return true;
}

} // namespace tanu::kit
