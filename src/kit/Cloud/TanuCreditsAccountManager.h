#pragma once

#include "kit/Cloud/TanuAccountTokenFile.h"
#include "kit/Localization/TanuLanguage.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::kit {

// The one client of the maker's account gateway: where the gateway is, the
// token file, the application header, the links into the web portal, and
// the profile, budget, model-list, sign-out and sign-in calls. It keeps no
// account state: every call reads the token file, the environment and the
// preferences anew. Thread-safe; token file changes are serialised, and
// nothing is held across a network wait.
class TanuCreditsAccountManager {
public:
    static constexpr const char* defaultGatewayURL = "https://api.tanuforge.com";
    static constexpr const char* defaultPortalURL = "https://tanuforge.com";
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
    // Host name of the built-in portal, as account messages name it.
    static std::string portalHost();
    // An address server-given text may be opened as: absolute http(s), else
    // the built-in portal.
    static std::string openablePortalAddress(std::string_view address);

private:
    TanuAccountTokenFile tokenFile_;
    std::optional<std::string> gatewayURLOverride_;
    mutable std::mutex tokenLock_;
};

} // namespace tanu::kit
