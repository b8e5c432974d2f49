/*
 * Runs one blocking HTTP transfer per call on a fresh libcurl handle. send and stream each build a
 * Transfer and pass it to perform, which checks the address, sets the options and runs libcurl;
 * the header, body and progress callbacks then work on that same Transfer on the calling thread. A
 * callback that wants to stop sets a flag or stores an exception and returns an abort value, and
 * perform turns that into a result or an HttpError afterwards. The flags are therefore read before
 * libcurl's own code, which only says that a callback gave up.
 */
#include "platform/http/HttpClient.h"

#include "platform/url/Url.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

namespace tanu::platform {

namespace {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// Worker threads may send their first requests at the same moment; call_once makes the others wait
// until the global set-up is done.
void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Strips blanks and the line end that libcurl leaves on header lines: " text/html\r\n" becomes
// "text/html", and a text of blanks only becomes empty.
std::string trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// One transfer's state, shared with libcurl's callbacks.
struct Transfer {
    const HttpRequest& request;
    const std::function<bool(const HttpResponseHead&)>* onHead = nullptr;
    const std::function<bool(std::string_view)>* onData = nullptr;
    CURL* handle = nullptr;

    HttpResponseHead head;
    std::string body; // collected when there is no onData
    std::size_t received = 0;
    bool headDelivered = false;
    bool stoppedByConsumer = false;
    bool cancelled = false;
    bool tooLarge = false;
    bool idleTimedOut = false;
    std::exception_ptr callbackError;
    std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
    curl_off_t lastDownloaded = 0;

    explicit Transfer(const HttpRequest& r) : request(r) {}

    // Fills in status and address and asks onHead, at most once per transfer. It is called before
    // each body chunk and again by perform at the end, so a consumer sees the head even when no
    // body comes. False means the consumer declined.
    bool deliverHead()
    {
        if (headDelivered) {
            return true;
        }
        // Set before the consumer is asked, so a callback that throws is not called a second time.
        headDelivered = true;
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        head.status = static_cast<int>(status);
        char* effective = nullptr;
        if (curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective != nullptr) {
            head.url = effective;
        }
        if (onHead != nullptr && *onHead && !(*onHead)(head)) {
            stoppedByConsumer = true;
            return false;
        }
        return true;
    }
};

// libcurl calls this once per header line. Returning anything but the full length would abort the
// transfer, so lines without a usable name are skipped but still counted as taken.
size_t onHeaderLine(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line: an interim answer (100) or a redirect came before.
        transfer.head.headers.clear();
        return line.size();
    }
    const auto colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0) {
        transfer.head.headers.add(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    return line.size();
}

// A return value other than length makes libcurl fail with a write error; the flag set just before
// tells perform the real reason.
size_t onBodyBytes(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    try {
        if (!transfer.deliverHead()) {
            return 0;
        }
        // Compares with the room left instead of adding, so the sum cannot overflow. With a cap of
        // 100 and 90 received, a chunk of 20 exceeds the remaining 10 and is refused whole. This
        // also catches answers that announce no length.
        if (length >
            transfer.request.maxResponseBytes - std::min(transfer.received, transfer.request.maxResponseBytes)) {
            transfer.tooLarge = true;
            return 0;
        }
        transfer.received += length;
        transfer.lastActivity = std::chrono::steady_clock::now();
        if (transfer.onData != nullptr) {
            if (!(*transfer.onData)(std::string_view(data, length))) {
                transfer.stoppedByConsumer = true;
                return 0;
            }
        } else {
            transfer.body.append(data, length);
        }
        return length;
    } catch (...) {
        // An exception must not unwind through libcurl's C frames; it is parked here and rethrown
        // by perform.
        transfer.callbackError = std::current_exception();
        return 0;
    }
}

// Called by libcurl during the transfer, also while no bytes flow, which is what lets a silent
// connection be cancelled or timed out. A non-zero return aborts it.
int onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t)
{
    auto& transfer = *static_cast<Transfer*>(user);
    try {
        if (transfer.request.isCancelled && transfer.request.isCancelled()) {
            transfer.cancelled = true;
            return 1;
        }
    } catch (...) {
        transfer.callbackError = std::current_exception();
        return 1;
    }
    const auto now = std::chrono::steady_clock::now();
    // Tests for a difference, not for growth, as the count can start again after a redirect.
    if (downloaded != transfer.lastDownloaded) {
        transfer.lastDownloaded = downloaded;
        transfer.lastActivity = now;
    }
    const auto idle = transfer.request.idleTimeout;
    if (idle.count() > 0 && now - transfer.lastActivity > idle) {
        transfer.idleTimedOut = true;
        return 1;
    }
    return 0;
}

// Loopback addresses never go through a proxy from the environment; the
// user's own no_proxy list still applies.
std::string noProxyList()
{
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            list += ",";
            list += value;
            break;
        }
    }
    return list;
}

// Reduces libcurl's codes to the kinds callers can act on; codes not listed become other. perform
// refines the unsupported-protocol case, which can also mean an answer that is not HTTP.
HttpErrorKind kindOf(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return HttpErrorKind::timedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpErrorKind::cannotResolveHost;
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return HttpErrorKind::cannotConnect;
    case CURLE_FILESIZE_EXCEEDED:
        return HttpErrorKind::tooLarge;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return HttpErrorKind::connectionLost;
    case CURLE_WEIRD_SERVER_REPLY:
        return HttpErrorKind::notHttp;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpErrorKind::invalidUrl;
    default:
        return HttpErrorKind::other;
    }
}

// Returns the head after a complete answer or a consumer's stop, and throws in the other cases.
// The transfer must stay in place until this returns, since libcurl holds its address.
HttpResponseHead perform(Transfer& transfer)
{
    initialiseOnce();
    const HttpRequest& request = transfer.request;
    std::string host = hostOf(request.url);
    if (!isWebAddress(request.url)) {
        throw HttpError(HttpErrorKind::invalidUrl, host, fmt::format("Not an http(s) address: {}", request.url));
    }
    // Asked once before any connection is made, so a request already cancelled causes no traffic.
    if (request.isCancelled && request.isCancelled()) {
        throw HttpError(HttpErrorKind::cancelled, host, "The request was cancelled.");
    }

    EasyHandle easy(curl_easy_init());
    if (!easy) {
        throw HttpError(HttpErrorKind::other, host, "Could not start an HTTP transfer.");
    }
    CURL* handle = easy.get();
    transfer.handle = handle;

    HeaderList headerList;
    // On success the returned pointer is the head of the same list, so the old owner must release
    // it before reset, or the list would be freed while in use. On failure the old list is
    // untouched and headerList still frees it.
    auto appendHeader = [&](const std::string& line) {
        curl_slist* next = curl_slist_append(headerList.get(), line.c_str());
        if (next == nullptr) {
            throw HttpError(HttpErrorKind::other, host, "Out of memory building the request headers.");
        }
        headerList.release();
        headerList.reset(next);
    };
    for (const auto& field : request.headers.fields()) {
        // A line break inside a field would start a header of its own.
        std::string name = field.name;
        std::string value = field.value;
        std::erase_if(name, [](char c) { return c == '\r' || c == '\n' || c == ':'; });
        std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });
        if (name.empty()) {
            continue;
        }
        // "Name;" is libcurl's spelling of a header with an empty value.
        appendHeader(value.empty() ? name + ";" : name + ": " + value);
    }
    // A bare "Expect:" removes the header libcurl would add by itself; a caller who sets Expect
    // keeps their own.
    if (!request.headers.contains("Expect")) {
        appendHeader("Expect:"); // no 100-continue round trip before large bodies
    }

    // libcurl copies string options, but not the header list or the POST body; those two must live
    // until curl_easy_perform returns.
    const std::string noProxy = noProxyList();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    // Keeps libcurl from using signals for time-outs, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
    // Refuses an answer whose announced length is over the cap before its body is read;
    // onBodyBytes counts what really arrives.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));

    if (request.method == "GET") {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    } else {
        if (request.method != "POST") {
            curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
        // POST, PUT and PATCH send a body even when it is empty, giving a length of 0. The
        // explicit size also lets a body contain zero bytes. A DELETE without a body only changes
        // the method name.
        if (!request.body.empty() || request.method == "POST" || request.method == "PUT" || request.method == "PATCH") {
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        }
    }

    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &onHeaderLine);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &onBodyBytes);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    // Progress calls are off by default; without this line onProgress would not run, and neither
    // cancellation nor the idle limit would work.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode code = curl_easy_perform(handle);

    // After redirects the last address may be on another host, and the errors below should name
    // that one.
    char* effective = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective != nullptr) {
        if (auto used = hostOf(effective); !used.empty()) {
            host = std::move(used);
        }
    }
    // From here the order decides which cause is reported: flags and the stored exception come
    // before the plain code, which for them would only be a write error or an abort.
    if (transfer.callbackError) {
        std::rethrow_exception(transfer.callbackError);
    }
    if (transfer.stoppedByConsumer) {
        return transfer.head;
    }
    if (transfer.cancelled) {
        throw HttpError(HttpErrorKind::cancelled, host, "The request was cancelled.");
    }
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        throw HttpError(HttpErrorKind::tooLarge, host,
                        fmt::format("The answer from {} is larger than {} bytes.", host, request.maxResponseBytes));
    }
    if (transfer.idleTimedOut) {
        throw HttpError(HttpErrorKind::timedOut, host,
                        fmt::format("{} sent nothing for {} ms.", host, request.idleTimeout.count()));
    }
    if (code != CURLE_OK) {
        // The buffer stays empty when libcurl has no details; its general text for the code is
        // used then.
        const std::string detail = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
        HttpErrorKind kind = kindOf(code);
        // An http(s) address answered without a status line (curl takes it
        // for HTTP/0.9, which it refuses as an unsupported protocol).
        if (code == CURLE_UNSUPPORTED_PROTOCOL && effective != nullptr) {
            const std::string used = effective;
            if (used.rfind("http://", 0) == 0 || used.rfind("https://", 0) == 0)
                kind = HttpErrorKind::notHttp;
        }
        throw HttpError(kind, host, fmt::format("HTTP request to {} failed: {}", host, detail));
    }
    // Does nothing if a body chunk already delivered the head. For a HEAD request or a 204 answer,
    // onHead is first asked here, and its refusal still reaches the result through
    // stoppedByConsumer.
    transfer.deliverHead(); // an answer without a body
    return transfer.head;
}

} // namespace

// Leaves both callbacks unset, so onBodyBytes collects the body in the transfer; the cast assigns
// only the head part of the response.
HttpResponse HttpClient::send(const HttpRequest& request)
{
    Transfer transfer(request);
    HttpResponse response;
    static_cast<HttpResponseHead&>(response) = perform(transfer);
    response.body = std::move(transfer.body);
    return response;
}

HttpStreamResult HttpClient::stream(const HttpRequest& request,
                                    const std::function<bool(const HttpResponseHead&)>& onHead,
                                    const std::function<bool(std::string_view chunk)>& onData)
{
    // The transfer keeps pointers to the caller's callbacks, which is enough because perform
    // blocks until the last call. onData must be callable, as it is not tested before use.
    Transfer transfer(request);
    transfer.onHead = &onHead;
    transfer.onData = &onData;
    HttpStreamResult result;
    static_cast<HttpResponseHead&>(result) = perform(transfer);
    // Read only after perform returns, when the callbacks have stopped changing them.
    result.bytesReceived = transfer.received;
    result.stoppedByConsumer = transfer.stoppedByConsumer;
    return result;
}

} // namespace tanu::platform
