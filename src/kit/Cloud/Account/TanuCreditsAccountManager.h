#pragma once

#include "kit/Cloud/Account/TanuAccountTokenFile.h"
#include "kit/Cloud/Account/TanuAppBudgetStatus.h"
#include "kit/Cloud/Account/TanuCreditAccountProfile.h"
#include "kit/Cloud/Account/TanuDevicePollResult.h"
#include "kit/Cloud/Account/TanuDeviceSignInStart.h"
#include "kit/Cloud/Account/TanuGatewayAIModelsResponse.h"
#include "kit/Localization/TanuLanguage.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace tanu::platform {
struct HttpResponse;
}

namespace tanu::kit {

// The one client of the maker's account gateway: where the gateway is, the
// token file, the application header, the links into the web portal, and
// the profile, budget, model-list, sign-out and sign-in calls. It keeps no
// account state: every call reads the token file, the environment and the
// preferences anew. Thread-safe; token file changes are serialised, and
// nothing is held across a network wait.
//
// The network calls block (run them on a worker) and make one attempt each.
// They throw TanuCreditsError, platform::HttpError for transport failures
// (cancellation through the stop token included) and platform::JsonError for
// answers that do not decode. A gateway address must be https, or http to a
// loopback host, so the bearer token never travels in clear.
class TanuCreditsAccountManager {
  public:
    static constexpr const char* defaultGatewayURL = "https://api.tanuforge.com";
    static constexpr const char* defaultPortalURL = "https://tanuforge.com";
    // The built-in portal's host, as account messages name it (the host of
    // defaultPortalURL: kept beside it so naming it needs no URL parser).
    static constexpr const char* defaultPortalHost = "tanuforge.com";
    static constexpr const char* gatewayURLDefaultsKey = "com.tanuforge.creditsGatewayURL";
    static constexpr const char* appHeaderName = "X-Tanuvox-App";

    TanuCreditsAccountManager(std::optional<std::filesystem::path> accountDirectory = std::nullopt,
                              std::optional<std::filesystem::path> legacySeoDirectory = std::nullopt,
                              std::optional<std::string> gatewayURLOverride = std::nullopt);

    // The process-wide manager: default locations, no override.
    static TanuCreditsAccountManager& shared();

    const std::filesystem::path& primaryAccountFile() const { return tokenFile_.primaryAccountFile(); }
    const std::optional<std::filesystem::path>& legacySeoAccountFile() const
    {
        return tokenFile_.legacySeoAccountFile();
    }
    const std::optional<std::string>& gatewayURLOverride() const { return gatewayURLOverride_; }

    // The token for the current gateway.
    std::optional<std::string> savedToken() const;
    // Stores the token for the current gateway; false when it is blank, holds
    // control characters or could not be written.
    bool saveToken(std::string_view token);
    void clearLocalToken();
    // "account-token " + the current gateway address.
    std::string tokenKey() const;

    // GET /v1/me.
    TanuCreditAccountProfile fetchProfile(const std::optional<std::string>& tokenOverride = std::nullopt,
                                          std::stop_token stop = {}) const;
    // PUT /v1/app-budgets. Caps of 0 or below (and a threshold of 0 or below)
    // are sent as null, meaning no cap; without a threshold the member is left
    // out. The gateway's budget when its answer holds one.
    std::optional<TanuAppBudgetStatus> saveAppBudget(const std::string& app, std::optional<double> dailyLimitCredits,
                                                     std::optional<double> monthlyLimitCredits,
                                                     std::optional<double> lowBalanceThresholdCredits,
                                                     const std::optional<std::string>& tokenOverride = std::nullopt,
                                                     std::stop_token stop = {}) const;
    // DELETE /v1/app-budgets/<app as one path segment>.
    void deleteAppBudget(const std::string& app, const std::optional<std::string>& tokenOverride = std::nullopt,
                         std::stop_token stop = {}) const;
    // GET /v1/ai/models.
    TanuGatewayAIModelsResponse
    fetchAvailableAIProviders(const std::optional<std::string>& tokenOverride = std::nullopt,
                              std::stop_token stop = {}) const;
    // POST /v1/logout when a token is saved (its outcome is ignored), then
    // forgets the local token. Never fails.
    void signOut();

    // POST /v1/device/code with the client name and this platform.
    TanuDeviceSignInStart startDeviceSignIn(const std::string& clientName, std::stop_token stop = {});
    // POST /v1/device/token once; an approval stores the token.
    TanuDevicePollResult pollDeviceSignIn(const std::string& deviceCode, std::stop_token stop = {});
    // POST /v1/connect/token; stores and returns the token.
    std::string redeemConnectCode(const std::string& code, const std::string& codeVerifier, std::stop_token stop = {});

    // The browser sign-in: opens the portal's connect page with a PKCE
    // challenge and waits on a loopback server for the code, exchanges it and
    // returns the stored token. `onConnectURLReady` gets the connect address
    // (on the calling thread) before the browser is asked to open it. A stop
    // request ends the wait at once with signInCancelled.
    std::string startOneClickSignIn(std::string_view portalBase, double timeoutSeconds, bool openBrowser,
                                    bool syncSharedStore,
                                    const std::function<void(const std::string&)>& onConnectURLReady = {},
                                    std::stop_token stop = {});

    // The connect page address for a loopback port, challenge and state.
    static std::optional<std::string> connectURL(std::string_view portalBase, std::uint16_t port,
                                                 const std::string& challenge, const std::string& state);

    // What a browser sign-in asked to synchronise runs after success; the Qt
    // module installs the shared account store's refresh.
    static void setSharedStoreRefresher(std::function<void()> refresher);

    // The override, else $TANUFORGE_API_URL, else the preference, each trimmed
    // and without slashes at either end; else the built-in address.
    static std::string resolvedGatewayURL(const std::optional<std::string>& override);
    // "<program>/<version> Linux".
    static std::string currentAppHeader();
    // The running program's name, as the gateway knows it.
    static std::string currentAppName();
    // The portal's credits and usage pages ("/kredi", "/kullanim" in Turkish,
    // "/en/credits", "/en/usage" otherwise); none when it does not parse.
    static std::optional<std::string> topUpURL(std::string_view portalBase, TanuLanguage language);
    static std::optional<std::string> budgetsURL(std::string_view portalBase, TanuLanguage language);
    static std::string portalHost() { return defaultPortalHost; }
    // An address server-given text may be opened as: absolute http(s), else
    // the built-in portal.
    static std::string openablePortalAddress(std::string_view address);

  private:
    std::string gatewayAddress(std::string_view path) const;
    // The override as given, else the saved token; notSignedIn without one.
    std::string bearerToken(const std::optional<std::string>& tokenOverride) const;
    platform::HttpResponse authorizedCall(const char* method, const std::string& path, std::chrono::seconds timeout,
                                          const std::string& token, std::string body,
                                          const std::stop_token& stop) const;
    platform::HttpResponse signInCall(const char* path, std::string body, const std::stop_token& stop) const;
    void storeSignInToken(const std::string& token);
    // POST /v1/connect/token; the token, not yet stored.
    std::string exchangeConnectCode(const std::string& code, const std::string& codeVerifier, std::stop_token stop);

    TanuAccountTokenFile tokenFile_;
    std::optional<std::string> gatewayURLOverride_;
    mutable std::mutex tokenLock_;
};

} // namespace tanu::kit
