#pragma once

#include <optional>
#include <string>

namespace tanu::kit {

// Small secrets (the user's own API keys) in the desktop's secret store,
// addressed by a service name and an account name. No cache: every call goes
// to the store.
class TanuKeychainStore {
  public:
    TanuKeychainStore() = delete;

    // Saves or replaces the secret (UTF-8 text, else KeychainError) in one step; a failure leaves any earlier
    // secret in place and throws platform::KeychainError with the store's code.
    static void save(const std::string& secret, const std::string& service, const std::string& account);
    // The secret, or nothing (no item, locked or refused store, bytes that are not UTF-8).
    static std::optional<std::string> load(const std::string& service, const std::string& account);
    // Whether the item exists; an item that is locked counts as present. Never prompts.
    static bool exists(const std::string& service, const std::string& account);
    // Removes the item; a missing item is not an error. Throws
    // platform::KeychainError when it could not be removed (no secret
    // service, a locked collection): the caller must not believe it gone.
    static void remove(const std::string& service, const std::string& account);
};

} // namespace tanu::kit
