/*
 * Runs the browser's side of the sign-in on a local port: bindEphemeralLoopback opens the
 * listener, blockingAcceptLoop waits on it and serve handles each request. A request either gets
 * its answer and leaves the wait running, or yields an outcome that ends it, which is a code with
 * its open connection or an error. The socket work is left to the platform's loopback server,
 * while the state check, the texts and the HTML are made here. After a successful callback the
 * caller still has to send the last page, for which pageResponse and writeRawResponse are at hand.
 */
#include "kit/Cloud/Account/TanuLoopbackHTTP.h"

#include "kit/Localization/TanuText.h"
#include "platform/unicode/Unicode.h"
#include "platform/url/Url.h"

#include <cmath>
#include <fmt/format.h>
#include <map>

namespace tanu::kit {

namespace TanuLoopbackHTTP {

namespace {

// The title and message are plain text, since pageResponse does the escaping. The two raw pointers
// are not owned and must outlive the page; string literals and the header's accent constants do.
struct Page {
    int status;
    const char* reason;
    std::string title;
    std::string message;
    const char* accent;
};

// Ends the use of the connection: the socket is reset after sending, so the caller must not write
// to it again.
void answer(platform::Socket& client, const Page& page)
{
    writeRawResponse(client.fd(), pageResponse(page.status, page.reason, page.title, page.message, page.accent));
    client.reset();
}

} // namespace

Listener bindEphemeralLoopback()
{
    using Step = platform::LoopbackListenError::Step;
    try {
        return platform::listenOnEphemeralLoopbackPort();
    } catch (const platform::LoopbackListenError& error) {
        auto failed = [](const char* en, const char* tr) { return TanuCreditsError::signInFailed(tanuText(en, tr)); };
        switch (error.step()) {
        case Step::open:
            throw failed("Could not open local loopback socket.", "Yerel bağlantı soketi açılamadı.");
        case Step::bind:
            throw failed("Could not bind loopback callback port.", "Yerel geri çağrı portu bağlanamadı.");
        case Step::listen:
            throw failed("Could not listen on loopback callback port.", "Yerel geri çağrı portu dinlenemedi.");
        // Shares the throw below the switch, which also covers a step value outside the
        // enumerators.
        case Step::readPort:
            break;
        }
        throw failed("Could not determine assigned loopback port.", "Atanan yerel port okunamadı.");
    }
}

std::optional<std::string> readRequestTarget(int fd)
{
    return platform::readRequestTarget(fd);
}

void writeRawResponse(int fd, std::string_view response)
{
    platform::sendAll(fd, response);
}

// Working byte by byte is sound for UTF-8, because the bytes of multi-byte characters are all 0x80
// or above and cannot equal one of these four. The result suits element text and double-quoted
// attributes: "a<b" becomes "a&lt;b".
std::string escapeHTML(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string pageResponse(int status, std::string_view reason, std::string_view title, std::string_view message,
                         std::string_view accent)
{
    // The title appears twice, in the head and as the heading, so it is escaped once here. The
    // accent goes into a style attribute as given and therefore has to be a colour constant, not
    // text from a request.
    const auto t = escapeHTML(title);
    const auto m = escapeHTML(message);
    std::string body = "<!doctype html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>" + t +
                       "</title></head>\n"
                       "<body style=\"font-family:-apple-system,BlinkMacSystemFont,system-ui,sans-serif;"
                       "background:#0d0e1a;color:#f8fafc;padding:48px;text-align:center;line-height:1.5\">\n"
                       "<div style=\"max-width:460px;margin:0 auto;padding:28px;border-radius:16px;"
                       "background:rgba(255,255,255,0.06);border:1px solid rgba(255,255,255,0.14)\">\n"
                       "<h2 style=\"color:" +
                       std::string(accent) + ";margin:0 0 12px 0\">" + t +
                       "</h2>\n"
                       "<p style=\"color:rgba(255,255,255,0.78);margin:0\">" +
                       m + "</p>\n</div>\n</body>\n</html>";
    return platform::loopbackResponse(status, reason, "text/html; charset=utf-8", body);
}

namespace {

using Outcome = std::variant<TanuLoopbackCallbackHit, TanuCreditsError>;

// Answers one request of the browser; the outcome when it ends the sign-in.
std::optional<Outcome> serve(platform::Socket& client, const std::string& target, const std::string& expectedState,
                             TanuLanguage language)
{
    auto text = [&](const char* en, const char* tr) { return tanuText(en, tr, language); };
    // The request line is expected to carry just a path and query, such as
    // "/callback?state=a&code=b", so a scheme and host are put in front to give the parser a full
    // URL.
    auto url = platform::Url::parse("http://127.0.0.1" + target);
    auto items = url ? platform::parseQueryItems(url->query.value_or("")) : std::nullopt;
    if (!url || !items) {
        answer(client, {400, "Bad Request", text("Invalid request", "Geçersiz istek"),
                        text("You can close this tab and try again.", "Bu sekmeyi kapatıp yeniden deneyebilirsiniz."),
                        failureAccent});
        return std::nullopt;
    }
    // Browsers ask for such files on their own, so they get an empty answer before the state check
    // and the wait goes on.
    if (url->path == "/favicon.ico" || url->path == "/robots.txt") {
        writeRawResponse(client.fd(), platform::loopbackResponse(204, "No Content"));
        client.reset();
        return std::nullopt;
    }
    // A name without a value is skipped and a repeated name keeps its last value: "code=a&code=b"
    // gives "b".
    std::map<std::string, std::string> params;
    for (auto& [name, value] : *items)
        if (value)
            params[name] = *value;
    auto param = [&](const char* name) -> std::optional<std::string> {
        auto it = params.find(name);
        if (it == params.end())
            return std::nullopt;
        return it->second;
    };
    const auto state = platform::unicode::trimmed(param("state").value_or(""));
    const auto code = platform::unicode::trimmed(param("code").value_or(""));
    const auto error = param("error").value_or("");
    // The test for an empty state keeps a request without one from matching an empty
    // expectedState. This check must stay ahead of the error and code handling, or a request with
    // a foreign state could end the sign-in.
    if (state.empty() || state != expectedState) {
        // Only the portal knows the state: anything else is turned away
        // without ending the sign-in.
        answer(client, {400, "Bad Request", text("Connection verification failed", "Bağlantı doğrulanamadı"),
                        text("Security state mismatch. Please close this tab and try again.",
                             "Güvenlik durumu uyuşmadı. Bu sekmeyi kapatıp yeniden deneyebilirsiniz."),
                        failureAccent});
        return std::nullopt;
    }
    if (!error.empty()) {
        // The portal's description, when sent, replaces the short error value both on the page and
        // in the returned error.
        const auto message = param("error_description").value_or(error);
        answer(client,
               {400, "Bad Request", text("Connection declined", "Bağlantı reddedildi"), message, failureAccent});
        return TanuCreditsError::signInFailed(message);
    }
    // The right state without a code does not end the wait, so a later complete callback can still
    // succeed.
    if (code.empty()) {
        answer(client, {400, "Bad Request", text("Missing authorization code", "Yetkilendirme kodu eksik"),
                        text("You can close this tab and try connecting again.",
                             "Bu sekmeyi kapatıp yeniden bağlanmayı deneyebilirsiniz."),
                        missingCodeAccent});
        return std::nullopt;
    }
    // The connection is moved out unanswered, and from here the receiver of the hit owns it.
    return TanuLoopbackCallbackHit{code, std::move(client)};
}

} // namespace

Outcome blockingAcceptLoop(int listenFD, const std::string& expectedState, double timeoutSeconds,
                           TanuLoopbackCancelSignal& cancelSignal, double connectionTimeoutSeconds)
{
    // std::max(NaN, 1.0) would return NaN, so that case is caught first. A timeout of 0.2 becomes
    // 1 and 90 stays 90.
    const double wait = std::isnan(timeoutSeconds) ? 1.0 : std::max(timeoutSeconds, 1.0);
    // Read once, so all pages served during this wait use one language even if the setting changes
    // meanwhile.
    const TanuLanguage language = TanuLanguage::current();
    std::optional<Outcome> outcome;
    const auto end = platform::serveLoopback(listenFD, wait, cancelSignal, connectionTimeoutSeconds,
                                             [&](const std::string& target, platform::Socket& client) {
                                                 // A request that leaves the sign-in open stores an
                                                 // empty outcome and returns false, which keeps the
                                                 // server waiting.
                                                 outcome = serve(client, target, expectedState, language);
                                                 return outcome.has_value();
                                             });
    using Kind = platform::LoopbackWaitEnd::Kind;
    switch (end.kind) {
    case Kind::answered:
        break;
    case Kind::timedOut:
        return TanuCreditsError::signInTimedOut();
    case Kind::cancelled:
        return TanuCreditsError::signInCancelled();
    case Kind::pollFailed:
        // The error number goes into the text, as it is the one hint to the cause that the caller
        // receives.
        return TanuCreditsError::signInFailed(fmt::format("Loopback poll error ({}).", end.error));
    case Kind::acceptFailed:
        return TanuCreditsError::signInFailed(fmt::format("Loopback accept error ({}).", end.error));
    }
    // The other kinds have returned above, so this relies on the handler having stored an outcome
    // before the server reports "answered". Moving it hands over the connection inside a hit.
    return std::move(*outcome);
}

} // namespace TanuLoopbackHTTP

} // namespace tanu::kit
