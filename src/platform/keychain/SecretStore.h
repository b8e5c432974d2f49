#pragma once

#include <optional>
#include <string>

namespace tanu::platform {

// Generic passwords in the desktop's secret store (the Secret Service over
// D-Bus), addressed by the pair of attributes service and account. There is at
// most one item per pair.
class SecretStore {
  public:
    SecretStore() = delete;

    // Stores the secret (UTF-8 text, else KeychainError) in the default collection. An item with the same pair
    // is replaced in the same step, so a failed store leaves the old secret in
    // place. Throws KeychainError when the service refuses.
    static void store(const std::string& service, const std::string& account, const std::string& secret,
                      const std::string& label);

    // The secret as text; nothing when there is no item, the service is
    // unavailable or refuses, or the stored bytes are not UTF-8.
    static std::optional<std::string> lookup(const std::string& service, const std::string& account);

    // Whether an item with the pair exists, locked or not. Never unlocks
    // anything and never asks the user.
    static bool exists(const std::string& service, const std::string& account);

    // Removes every item with the pair; no item is not an error. Throws
    // KeychainError when the service is unavailable or refuses, or when an
    // item is still there afterwards (a locked collection).
    static void remove(const std::string& service, const std::string& account);
};

} // namespace tanu::platform
