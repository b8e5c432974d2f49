/*
 * Works out which gateway is in use, keeps the account token for it, and builds the application
 * header and the portal links. The token methods derive their key from the gateway address of the
 * moment and reach the token file under one lock. Settings are tried in a fixed order, and blank
 * ones are passed over.
 */
#include "kit/Cloud/TanuCreditsAccountManager.h"

#include "kit/Utilities/TanuAppVersion.h"
#include "platform/bundle/Bundle.h"
#include "platform/prefs/Preferences.h"
#include "platform/unicode/Unicode.h"
#include "platform/url/Url.h"

#include <cstdlib>

namespace tanu::kit {

namespace {

std::string_view trimSlashes(std::string_view text)
{
    while (!text.empty() && text.front() == '/') text.remove_prefix(1);
    while (!text.empty() && text.back() == '/') text.remove_suffix(1);
    return text;
}

std::optional<std::string> portalPage(std::string_view portalBase, const char* path)
{
    // Each path starts with "/", so slashes at the end of the base are removed first to leave
    // exactly one between them.
    std::string address = std::string(trimSlashes(portalBase)) + path;
    if (!platform::Url::parse(address)) return std::nullopt;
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
    static TanuCreditsAccountManager manager;
    return manager;
}

std::string TanuCreditsAccountManager::tokenKey() const
{
    // The address is part of the key, so a token saved for one gateway is not looked up for
    // another; changing the override, environment or preference changes the key.
    return "account-token " + resolvedGatewayURL(gatewayURLOverride_);
}

std::optional<std::string> TanuCreditsAccountManager::savedToken() const
{
    // The mutex is not recursive. tokenKey() may be called under it because it takes no lock
    // itself; calling saveToken() or clearLocalToken() here would deadlock.
    std::lock_guard guard(tokenLock_);
    return tokenFile_.token(tokenKey());
}

bool TanuCreditsAccountManager::saveToken(std::string_view token)
{
    std::lock_guard guard(tokenLock_);
    return tokenFile_.save(tokenKey(), token);
}

void TanuCreditsAccountManager::clearLocalToken()
{
    std::lock_guard guard(tokenLock_);
    tokenFile_.clear(tokenKey());
}

std::string TanuCreditsAccountManager::resolvedGatewayURL(const std::optional<std::string>& override)
{
    std::optional<std::string> candidates[3];
    candidates[0] = override;
    if (const char* env = std::getenv("TANUFORGE_API_URL")) candidates[1] = std::string(env);
    for (int i = 0; i < 3; ++i) {
        // The preference is read only once the override and the environment variable have proved
        // missing or blank.
        if (i == 2) candidates[2] = platform::Preferences::standard().string(gatewayURLDefaultsKey);
        if (!candidates[i]) continue;
        // White space goes first, since a blank after the last "/" would hide that slash from
        // trimSlashes(): " host/ " becomes "host".
        auto trimmed = platform::unicode::trimmed(*candidates[i]);
        if (!trimmed.empty()) return std::string(trimSlashes(trimmed));
    }
    return defaultGatewayURL;
}

std::string TanuCreditsAccountManager::currentAppName()
{
    const auto info = platform::Bundle::main().infoDictionary();
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        // Without an info dictionary both keys are skipped and the executable's file name is used.
        const std::string* text = info ? info->stringMember(key) : nullptr;
        if (!text) continue;
        auto trimmed = platform::unicode::trimmed(*text);
        if (!trimmed.empty()) return trimmed;
    }
    auto process = platform::unicode::trimmed(platform::executablePath().filename().string());
    return process.empty() ? std::string("Tanuforge") : process;
}

std::string TanuCreditsAccountManager::currentAppHeader()
{
    const auto version = TanuAppVersion::current(platform::Bundle::main(), "1.0.0", "100");
    // A program "Notes" with short version 2.1 gives "Notes/2.1 Linux".
    return currentAppName() + "/" + version.shortVersion + " Linux";
}

std::optional<std::string> TanuCreditsAccountManager::topUpURL(std::string_view portalBase, TanuLanguage language)
{
    // Every language other than Turkish gets the English page.
    return portalPage(portalBase, language == TanuLanguage::tr ? "/kredi" : "/en/credits");
}

std::optional<std::string> TanuCreditsAccountManager::budgetsURL(std::string_view portalBase, TanuLanguage language)
{
    return portalPage(portalBase, language == TanuLanguage::tr ? "/kullanim" : "/en/usage");
}

std::string TanuCreditsAccountManager::portalHost()
{
    auto url = platform::Url::parse(defaultPortalURL);
    return url ? url->host : std::string(defaultPortalURL);
}

std::string TanuCreditsAccountManager::openablePortalAddress(std::string_view address)
{
    auto url = platform::Url::parse(address);
    // The parsed form serves only for the test; an accepted address is returned exactly as it
    // came.
    if (url && url->isWeb()) return std::string(address);
    return defaultPortalURL;
}

} // namespace tanu::kit
