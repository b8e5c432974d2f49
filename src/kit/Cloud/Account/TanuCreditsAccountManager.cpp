/*
 * Signs the user in and out at the credits gateway and makes the calls for profile, budgets and
 * models. The gateway address is worked out anew for each call and is part of the key a token is
 * stored under, so every gateway has its own token. Authenticated calls take a token from
 * bearerToken(), send it through authorizedCall() and then read the JSON; sign-in calls use
 * signInCall(), which sends no token. tokenLock_ guards the token file, a second lock the
 * process-wide refresher. Network calls block the calling thread.
 */
#include "kit/Cloud/Account/TanuCreditsAccountManager.h"

#include "kit/Cloud/Account/TanuCreditsError.h"
#include "kit/Cloud/Account/TanuLoopbackHTTP.h"
#include "kit/Cloud/Account/TanuPKCECrypto.h"
#include "kit/Cloud/Feedback/TanuFeedbackService.h"
#include "kit/Localization/TanuText.h"
#include "kit/Utilities/TanuAppVersion.h"
#include "kit/Utilities/TanuMainExecutor.h"
#include "platform/bundle/Bundle.h"
#include "platform/http/HttpClient.h"
#include "platform/prefs/Preferences.h"
#include "platform/unicode/Unicode.h"
#include "platform/unicode/Utf8.h"
#include "platform/url/Url.h"
#include "platform/workspace/Workspace.h"

#include <cstdlib>

namespace tanu::kit {

namespace {

// Moves just the ends of the view: "//a/b/" gives "a/b". The result points into the caller's text
// and must not outlive it.
std::string_view trimSlashes(std::string_view text)
{
    while (!text.empty() && text.front() == '/')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == '/')
        text.remove_suffix(1);
    return text;
}

// The paths passed in begin with a slash, so the base loses its own first; otherwise a base ending
// in "/" would give a double slash.
std::optional<std::string> portalPage(std::string_view portalBase, const char* path)
{
    std::string address = std::string(trimSlashes(portalBase)) + path;
    if (!platform::Url::parse(address))
        return std::nullopt;
    return address;
}

} // namespace

TanuCreditsAccountManager::TanuCreditsAccountManager(std::optional<std::filesystem::path> accountDirectory,
                                                     std::optional<std::filesystem::path> legacySeoDirectory,
                                                     std::optional<std::string> gatewayURLOverride)
    : tokenFile_(TanuAccountTokenFile::locate(accountDirectory, legacySeoDirectory)),
      gatewayURLOverride_(std::move(gatewayURLOverride))
{
}

TanuCreditsAccountManager& TanuCreditsAccountManager::shared()
{
    // Created at the first call; the language makes this initialization thread-safe.
    static TanuCreditsAccountManager manager;
    return manager;
}

std::string TanuCreditsAccountManager::tokenKey() const
{
    // Changing this format or the trimming in resolvedGatewayURL() would make tokens saved earlier
    // impossible to find.
    return "account-token " + resolvedGatewayURL(gatewayURLOverride_);
}

std::optional<std::string> TanuCreditsAccountManager::savedToken() const
{
    std::lock_guard guard(tokenLock_);
    return tokenFile_.token(tokenKey());
}

bool TanuCreditsAccountManager::saveToken(std::string_view token)
{
    // Held over the whole read, change and write in save(), so two threads using this manager
    // cannot undo each other's change.
    std::lock_guard guard(tokenLock_);
    return tokenFile_.save(tokenKey(), token);
}

void TanuCreditsAccountManager::clearLocalToken()
{
    std::lock_guard guard(tokenLock_);
    tokenFile_.clear(tokenKey());
}

// The first candidate that is not blank wins: the override, then the environment variable, then
// the saved preference, then the built-in address. Trailing slashes go, so paths can be appended
// directly and both spellings of an address lead to the same token key.
std::string TanuCreditsAccountManager::resolvedGatewayURL(const std::optional<std::string>& override)
{
    std::optional<std::string> candidates[3];
    candidates[0] = override;
    if (const char* env = std::getenv("TANUFORGE_API_URL"))
        candidates[1] = std::string(env);
    for (int i = 0; i < 3; ++i) {
        // The preferences are read only when both earlier candidates gave nothing.
        if (i == 2)
            candidates[2] = platform::Preferences::standard().string(gatewayURLDefaultsKey);
        if (!candidates[i])
            continue;
        auto trimmed = platform::unicode::trimmed(*candidates[i]);
        if (!trimmed.empty())
            return std::string(trimSlashes(trimmed));
    }
    return defaultGatewayURL;
}

std::string TanuCreditsAccountManager::currentAppName()
{
    return TanuFeedbackService::resolvedCurrentAppName(platform::Bundle::main(), "Tanuforge");
}

std::string TanuCreditsAccountManager::currentAppHeader()
{
    const auto version = TanuAppVersion::current(platform::Bundle::main(), "1.0.0", "100");
    // Name "Tanuforge" and version 2.1.0 give "Tanuforge/2.1.0 Linux".
    return currentAppName() + "/" + version.shortVersion + " Linux";
}

std::optional<std::string> TanuCreditsAccountManager::topUpURL(std::string_view portalBase, TanuLanguage language)
{
    // Turkish has its own page; every other language gets the English one.
    return portalPage(portalBase, language == TanuLanguage::tr ? "/kredi" : "/en/credits");
}

std::optional<std::string> TanuCreditsAccountManager::budgetsURL(std::string_view portalBase, TanuLanguage language)
{
    return portalPage(portalBase, language == TanuLanguage::tr ? "/kullanim" : "/en/usage");
}

// An address that does not parse or is not a web address is replaced by the built-in portal, so no
// other scheme is passed on for opening.
std::string TanuCreditsAccountManager::openablePortalAddress(std::string_view address)
{
    auto url = platform::Url::parse(address);
    if (url && url->isWeb())
        return std::string(address);
    return defaultPortalURL;
}

} // namespace tanu::kit

// ---- Network calls ---------------------------------------------------------

namespace tanu::kit {

namespace {

using platform::HttpRequest;
using platform::HttpResponse;
using platform::Json;

// The static inside the function exists from its first use, whatever order other globals are set
// up in. Callers hold refresherLock() while they use the reference.
std::function<void()>& sharedStoreRefresher()
{
    static std::function<void()> refresher;
    return refresher;
}

std::mutex& refresherLock()
{
    static std::mutex lock;
    return lock;
}

std::string bodyText(const HttpResponse& response)
{
    // A body that is not UTF-8 is dropped, so error texts built from it stay valid text.
    return platform::unicode::isValidUtf8(response.body) ? response.body : std::string();
}

// Status 0, 401 and other statuses outside 2xx, as every authenticated call maps them.
void checkAuthorizedAnswer(const HttpResponse& response)
{
    if (response.status == 0)
        throw TanuCreditsError::serverError(0, "No HTTP response");
    // Tested before the general case, so callers can tell a refused token from other failures.
    if (response.status == 401)
        throw TanuCreditsError::unauthorized();
    if (response.status < 200 || response.status > 299)
        throw TanuCreditsError::serverError(response.status, bodyText(response));
}

bool isSuccess(const HttpResponse& response)
{
    return response.status >= 200 && response.status <= 299;
}

// Refuses a blank name before anything is sent. In deleteAppBudget() a blank name would otherwise
// leave a path that names no application.
std::string trimmedApp(const std::string& app)
{
    auto name = platform::unicode::trimmed(app);
    if (name.empty())
        throw TanuCreditsError::serverError(400, "Missing app identifier.");
    return name;
}

// Absent, zero, negative and NaN values all become an explicit null, so the member is still part
// of the request.
Json capOrNull(std::optional<double> value)
{
    if (value && *value > 0)
        return Json(*value);
    return Json(nullptr);
}

std::optional<Json> parsedObject(const std::string& body)
{
    try {
        auto json = Json::parse(body);
        if (json.isObject())
            return json;
    } catch (const platform::JsonError&) {
    }
    return std::nullopt;
}

// A record that cannot be read becomes nothing instead of an exception, which lets saveAppBudget()
// go on to the next answer shape.
std::optional<TanuAppBudgetStatus> budgetFrom(const Json& json)
{
    try {
        return TanuAppBudgetStatus::fromJson(json);
    } catch (const platform::JsonError&) {
        return std::nullopt;
    }
}

} // namespace

void TanuCreditsAccountManager::setSharedStoreRefresher(std::function<void()> refresher)
{
    std::lock_guard guard(refresherLock());
    sharedStoreRefresher() = std::move(refresher);
}

std::string TanuCreditsAccountManager::gatewayAddress(std::string_view path) const
{
    std::string address = resolvedGatewayURL(gatewayURLOverride_) + std::string(path);
    auto url = platform::Url::parse(address);
    // The token or a sign-in code travels to this address, so one that is neither secure nor
    // loopback is refused before a request is sent.
    if (!url || !url->isSecureOrLoopback())
        throw TanuCreditsError::invalidGatewayURL();
    return address;
}

std::string TanuCreditsAccountManager::bearerToken(const std::optional<std::string>& tokenOverride) const
{
    // An override takes the place of the saved token, and the token file is not read at all. A
    // value such as "abc\r\nX: 1" is refused at the carriage return (0x0d).
    if (tokenOverride) {
        // Used as given, but never one that could break out of its header.
        for (unsigned char c : *tokenOverride)
            if (c < 0x20 || c == 0x7f)
                throw TanuCreditsError::notSignedIn();
        return *tokenOverride;
    }
    auto saved = savedToken();
    if (!saved)
        throw TanuCreditsError::notSignedIn();
    return *saved;
}

HttpResponse TanuCreditsAccountManager::authorizedCall(const char* method, const std::string& path,
                                                       std::chrono::seconds timeout, const std::string& token,
                                                       std::string body, const std::stop_token& stop) const
{
    HttpRequest request;
    request.method = method;
    request.url = gatewayAddress(path);
    request.totalTimeout = timeout;
    // Connecting may not take longer than the whole call: with a total of 12 seconds, a preset of
    // 20 would be cut to 12.
    request.connectTimeout = std::min<std::chrono::milliseconds>(request.connectTimeout, timeout);
    // A followed redirect could carry the token to another host. A 3xx answer instead reaches
    // checkAuthorizedAnswer() and is thrown as a server error.
    request.followRedirects = false;
    request.headers.add("Authorization", "Bearer " + token);
    request.headers.add(appHeaderName, currentAppHeader());
    // Has to be tested before the body is moved into the request.
    if (!body.empty())
        request.headers.add("Content-Type", "application/json");
    request.body = std::move(body);
    // A default stop token can never be triggered, so no callback is set for it. The lambda holds
    // its own copy of the token and does not depend on the caller's reference.
    if (stop.stop_possible())
        request.isCancelled = [stop] { return stop.stop_requested(); };
    auto response = platform::HttpClient::send(request);
    checkAuthorizedAnswer(response);
    return response;
}

TanuCreditAccountProfile TanuCreditsAccountManager::fetchProfile(const std::optional<std::string>& tokenOverride,
                                                                 std::stop_token stop) const
{
    auto token = bearerToken(tokenOverride);
    auto response = authorizedCall("GET", "/v1/me", std::chrono::seconds(12), token, {}, stop);
    // The status is known to be 2xx here; a body that is not valid JSON throws the parser's error,
    // not a TanuCreditsError.
    return TanuCreditAccountProfile::fromJson(Json::parse(response.body));
}

std::optional<TanuAppBudgetStatus>
TanuCreditsAccountManager::saveAppBudget(const std::string& app, std::optional<double> dailyLimitCredits,
                                         std::optional<double> monthlyLimitCredits,
                                         std::optional<double> lowBalanceThresholdCredits,
                                         const std::optional<std::string>& tokenOverride, std::stop_token stop) const
{
    auto token = bearerToken(tokenOverride);
    Json body = Json::object();
    body.set("app", trimmedApp(app));
    body.set("daily_limit_credits", capOrNull(dailyLimitCredits));
    body.set("monthly_limit_credits", capOrNull(monthlyLimitCredits));
    // Unlike the caps, an absent threshold is left out of the request, while one of 0 is sent as
    // null. A daily cap of 500 alone gives "daily_limit_credits" 500, "monthly_limit_credits" null
    // and no threshold member.
    if (lowBalanceThresholdCredits)
        body.set("low_balance_threshold_credits", capOrNull(lowBalanceThresholdCredits));
    auto response = authorizedCall("PUT", "/v1/app-budgets", std::chrono::seconds(15), token, body.dump(), stop);

    // The budget may be the answer itself or sit under "budget" or "app_budget", tried in that
    // order. A "budget" member that cannot be read ends the search. Returning nothing does not
    // mean the save failed, since the status was already checked.
    if (auto whole = parsedObject(response.body)) {
        if (auto budget = budgetFrom(*whole))
            return budget;
        if (const auto* member = whole->find("budget"))
            return budgetFrom(*member);
        if (const auto* member = whole->find("app_budget"))
            return budgetFrom(*member);
    }
    return std::nullopt;
}

void TanuCreditsAccountManager::deleteAppBudget(const std::string& app, const std::optional<std::string>& tokenOverride,
                                                std::stop_token stop) const
{
    auto token = bearerToken(tokenOverride);
    // One path segment: everything a path allows stays, but "/", "?" and "#" are escaped.
    auto segment = platform::percentEncode(trimmedApp(app), "!$&'()*+,;=:@");
    // The answer's body is not used. Failures arrive as exceptions, so a normal return means a 2xx
    // status. The name "my app/2" is sent as "my%20app%2F2", which keeps it one segment.
    authorizedCall("DELETE", "/v1/app-budgets/" + segment, std::chrono::seconds(15), token, {}, stop);
}

TanuGatewayAIModelsResponse
TanuCreditsAccountManager::fetchAvailableAIProviders(const std::optional<std::string>& tokenOverride,
                                                     std::stop_token stop) const
{
    auto token = bearerToken(tokenOverride);
    auto response = authorizedCall("GET", "/v1/ai/models", std::chrono::seconds(12), token, {}, stop);
    return TanuGatewayAIModelsResponse::fromJson(Json::parse(response.body));
}

void TanuCreditsAccountManager::signOut()
{
    // The gateway is told first, because the call needs the token that is removed below. The
    // caller may wait up to 8 seconds for it. A refused gateway address throws inside the same try
    // block and does not stop the local sign-out either.
    if (auto token = savedToken()) {
        try {
            HttpRequest request;
            request.method = "POST";
            request.url = gatewayAddress("/v1/logout");
            request.totalTimeout = std::chrono::seconds(8);
            request.connectTimeout = std::chrono::seconds(8);
            request.followRedirects = false;
            request.headers.add("Authorization", "Bearer " + *token);
            request.headers.add(appHeaderName, currentAppHeader());
            platform::HttpClient::send(request);
        } catch (const std::exception&) {
            // The gateway's answer does not matter: the local token goes either way.
        }
    }
    clearLocalToken();
}

// Returns any answer that has a status, unlike authorizedCall(), because pollDeviceSignIn() has to
// read the error member of answers outside 2xx.
HttpResponse TanuCreditsAccountManager::signInCall(const char* path, std::string body,
                                                   const std::stop_token& stop) const
{
    HttpRequest request;
    request.method = "POST";
    request.url = gatewayAddress(path);
    request.totalTimeout = std::chrono::seconds(15);
    request.followRedirects = false;
    request.headers.add("Content-Type", "application/json");
    request.body = std::move(body);
    if (stop.stop_possible())
        request.isCancelled = [stop] { return stop.stop_requested(); };
    auto response = platform::HttpClient::send(request);
    if (response.status == 0)
        throw TanuCreditsError::serverError(0, "No HTTP response");
    return response;
}

void TanuCreditsAccountManager::storeSignInToken(const std::string& token)
{
    // A failed save becomes an exception, so the sign-in paths cannot report success without a
    // stored token.
    if (!saveToken(token))
        throw TanuCreditsError::signInFailed(
            tanuText("The account token could not be saved.", "Hesap jetonu kaydedilemedi."));
}

TanuDeviceSignInStart TanuCreditsAccountManager::startDeviceSignIn(const std::string& clientName, std::stop_token stop)
{
    Json body = Json::object();
    // The client name "Studio" is sent as "Studio Linux".
    body.set("client", clientName + " Linux");
    auto response = signInCall("/v1/device/code", body.dump(), stop);
    if (!isSuccess(response))
        throw TanuCreditsError::serverError(response.status, bodyText(response));
    return TanuDeviceSignInStart::fromJson(Json::parse(response.body));
}

// Asks once and does not wait; repeating the call, and slowing down when told to, is up to the
// caller. An approved answer is returned only after the token has been stored.
TanuDevicePollResult TanuCreditsAccountManager::pollDeviceSignIn(const std::string& deviceCode, std::stop_token stop)
{
    Json body = Json::object();
    body.set("device_code", deviceCode);
    auto response = signInCall("/v1/device/token", body.dump(), stop);
    // A body that is no JSON object becomes an empty one, so both lookups below find nothing and
    // the call ends in the server error.
    const auto answer = parsedObject(response.body).value_or(Json::object());
    if (isSuccess(response)) {
        const auto* token = answer.stringMember("access_token");
        if (token && !token->empty() && TanuAccountTokenFile::acceptableToken(*token)) {
            storeSignInToken(*token);
            return TanuDevicePollResult::approved(*token);
        }
    }
    // Looked at whatever the status is, since the device flow reports normal waiting states as
    // errors. Codes not listed here fall through to the exception.
    if (const auto* error = answer.stringMember("error")) {
        if (*error == "authorization_pending")
            return TanuDevicePollResult::pending();
        if (*error == "slow_down")
            return TanuDevicePollResult::slowDown();
        if (*error == "access_denied")
            return TanuDevicePollResult::denied();
        if (*error == "expired_token" || *error == "invalid_grant")
            return TanuDevicePollResult::expired();
    }
    throw TanuCreditsError::serverError(response.status, bodyText(response));
}

// Does not store the token, so that startOneClickSignIn() can show one page for a failed exchange
// and another for a failed save.
std::string TanuCreditsAccountManager::exchangeConnectCode(const std::string& code, const std::string& codeVerifier,
                                                           std::stop_token stop)
{
    Json body = Json::object();
    body.set("code", code);
    body.set("code_verifier", codeVerifier);
    auto response = signInCall("/v1/connect/token", body.dump(), stop);
    if (isSuccess(response)) {
        if (auto answer = parsedObject(response.body)) {
            const auto* token = answer->stringMember("access_token");
            if (token && !token->empty() && TanuAccountTokenFile::acceptableToken(*token))
                return *token;
        }
    }
    // A 2xx answer without a usable token ends here as well, so the error can carry a success
    // status.
    throw TanuCreditsError::serverError(response.status, bodyText(response));
}

std::string TanuCreditsAccountManager::redeemConnectCode(const std::string& code, const std::string& codeVerifier,
                                                         std::stop_token stop)
{
    // If storing fails after this, the exception replaces the token as the outcome, although the
    // gateway has already accepted the code.
    std::string token = exchangeConnectCode(code, codeVerifier, stop);
    storeSignInToken(token);
    return token;
}

std::optional<std::string> TanuCreditsAccountManager::connectURL(std::string_view portalBase, std::uint16_t port,
                                                                 const std::string& challenge, const std::string& state)
{
    auto url = platform::Url::parse(std::string(trimSlashes(portalBase)) + "/baglan");
    if (!url || !url->isWeb())
        return std::nullopt;
    // Put together from the parsed parts, so a query or fragment in the portal address is not
    // carried over and the "?" below starts the only query.
    std::string address = url->scheme + "://" + url->host;
    if (url->port)
        address += ":" + std::to_string(*url->port);
    address += url->path;
    // The portal gets the challenge, not the verifier behind it. The redirect leads to the local
    // listener, so the port must be the one it is bound to.
    address += "?" + platform::buildQuery({{"redirect_uri", "http://127.0.0.1:" + std::to_string(port)},
                                           {"code_challenge", challenge},
                                           {"code_challenge_method", "S256"},
                                           {"state", state},
                                           {"client", currentAppHeader()}});
    return address;
}

std::string TanuCreditsAccountManager::startOneClickSignIn(
    std::string_view portalBase, double timeoutSeconds, bool openBrowser, bool syncSharedStore,
    const std::function<void(const std::string&)>& onConnectURLReady, std::stop_token stop)
{
    // The verifier stays in this process until exchangeConnectCode() sends it. The portal sees its
    // hash beforehand, so whoever holds just the code from the redirect cannot exchange it.
    const auto verifier = TanuPKCECrypto::randomBase64URL(32);
    const auto challenge = TanuPKCECrypto::sha256Base64URL(verifier);
    const auto state = TanuPKCECrypto::randomBase64URL(16);

    // Bound before the address is built, because the port is part of it, and before the browser
    // opens, so the redirect finds a listener.
    auto listener = TanuLoopbackHTTP::bindEphemeralLoopback();
    TanuLoopbackCancelSignal signal;
    auto address = connectURL(portalBase, listener.port, challenge, state);
    if (!address)
        throw TanuCreditsError::invalidGatewayURL();
    // Called before the browser opens, and also when it is not to be opened, so the caller can
    // show the address itself.
    if (onConnectURLReady)
        onConnectURLReady(*address);
    if (openBrowser)
        platform::Workspace().openUrl(*address);

    auto outcome = [&] {
        // If a stop was already requested, this constructor calls cancel() at once, before the
        // loop starts. The callback lives only inside the lambda, so it is gone before signal,
        // which it refers to, is destroyed.
        std::stop_callback onStop(stop, [&] { signal.cancel(); });
        return TanuLoopbackHTTP::blockingAcceptLoop(listener.socket.fd(), state, timeoutSeconds, signal);
    }();
    if (auto* error = std::get_if<TanuCreditsError>(&outcome))
        throw *error;
    // The hit still holds the browser's connection. It stays open until the exchange and the save
    // are decided, because the page tells the user how they went.
    auto& hit = std::get<TanuLoopbackCallbackHit>(outcome);

    // Read once, so the heading and the text of a page cannot end up in different languages.
    const TanuLanguage language = TanuLanguage::current();
    auto text = [&](const char* en, const char* tr) { return tanuText(en, tr, language); };
    std::string token;
    try {
        token = exchangeConnectCode(hit.code, verifier, stop);
    } catch (...) {
        TanuLoopbackHTTP::writeRawResponse(
            hit.client.fd(), TanuLoopbackHTTP::pageResponse(
                                 400, "Bad Request",
                                 text("Connection code expired or invalid", "Bağlantı kodu geçersiz veya süresi doldu"),
                                 text("Please return to your Tanuforge app and click Connect again.",
                                      "Lütfen Tanuforge uygulamanıza dönüp yeniden Bağlan düğmesine tıklayın."),
                                 TanuLoopbackHTTP::failureAccent));
        // Throws the original error on, so the caller learns the real cause after the browser has
        // its page.
        throw;
    }
    // The portal approved; only this computer failed (the token file).
    try {
        storeSignInToken(token);
    } catch (...) {
        TanuLoopbackHTTP::writeRawResponse(
            hit.client.fd(),
            TanuLoopbackHTTP::pageResponse(
                500, "Internal Server Error",
                text("Sign-in could not be completed on this computer", "Oturum açma bu bilgisayarda tamamlanamadı"),
                text("The account token could not be saved. Please return to your Tanuforge app.",
                     "Hesap jetonu kaydedilemedi. Lütfen Tanuforge uygulamanıza dönün."),
                TanuLoopbackHTTP::failureAccent));
        throw;
    }
    // Sent after the token is stored, so the page does not announce a connection that was not
    // kept.
    TanuLoopbackHTTP::writeRawResponse(
        hit.client.fd(),
        TanuLoopbackHTTP::pageResponse(
            200, "OK", text("✓ Tanuforge Account Connected", "✓ Tanuforge Hesabı Bağlandı"),
            text("Your shared credits are ready across all Tanuforge apps. You can close this browser tab.",
                 "Ortak kredileriniz tüm Tanuforge uygulamalarında kullanıma hazır. Bu tarayıcı sekmesini "
                 "kapatabilirsiniz."),
            TanuLoopbackHTTP::successAccent));
    if (syncSharedStore) {
        // Copied under the lock and used after its release, so the lock is not held while the work
        // is handed over, and replacing the refresher meanwhile does not affect this copy.
        std::function<void()> refresher;
        {
            std::lock_guard guard(refresherLock());
            refresher = sharedStoreRefresher();
        }
        // Calling an empty std::function would throw, so nothing is posted when no refresher was
        // set.
        if (refresher)
            TanuMainExecutor::post(refresher);
    }
    return token;
}

} // namespace tanu::kit
