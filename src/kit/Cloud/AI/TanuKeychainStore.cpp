/*
 * Passes each call on to the platform's secret store and keeps no state; whatever the store throws
 * reaches the caller unchanged.
 */
#include "kit/Cloud/AI/TanuKeychainStore.h"

#include "platform/keychain/SecretStore.h"

namespace tanu::kit {

void TanuKeychainStore::save(const std::string& secret, const std::string& service, const std::string& account)
{
    // The secret comes first in this class but third in the store's call. All arguments are
    // strings, so the compiler would not notice a swap.
    platform::SecretStore::store(service, account, secret, service + " (" + account + ")");
}

std::optional<std::string> TanuKeychainStore::load(const std::string& service, const std::string& account)
{
    return platform::SecretStore::lookup(service, account);
}

bool TanuKeychainStore::exists(const std::string& service, const std::string& account)
{
    return platform::SecretStore::exists(service, account);
}

void TanuKeychainStore::remove(const std::string& service, const std::string& account)
{
    platform::SecretStore::remove(service, account);
}

} // namespace tanu::kit
