#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace tanu::platform {
class Preferences;
}

namespace tanu::kit {

// When the program last asked the user for each permission, kept in one
// preferences entry (a dictionary of identifier → seconds since 1970), so an
// explanatory prompt is shown once. Stored data of the wrong shape reads as
// empty. Safe to share between threads: one lock covers each whole operation.
class TanuPermissionPromptLedger {
  public:
    TanuPermissionPromptLedger(std::string storageKey, platform::Preferences& defaults);

    bool hasPrompted(const std::string& permission);
    void markPrompted(const std::string& permission, std::chrono::system_clock::time_point at);
    // True, and recorded, only for the first claim; of two concurrent claims exactly one wins.
    bool claimOneTimePrompt(const std::string& permission, std::chrono::system_clock::time_point at);
    void reset(const std::string& permission);
    void resetAll();

  private:
    std::map<std::string, double> load() const;
    void store(const std::map<std::string, double>& entries);

    std::string storageKey_;
    platform::Preferences& defaults_;
    std::mutex lock_;
};

} // namespace tanu::kit
