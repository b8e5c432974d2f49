#pragma once

#include "kit/Utilities/TanuAppVersion.h"
#include "kit/Utilities/TanuLogEntry.h"
#include "kit/Utilities/TanuLogLevel.h"
#include "platform/syslog/SystemLog.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::platform {
class Workspace;
}

namespace tanu::kit {

// The application log: one JSON object per line in a size-limited, rotating
// file below the user's Application Support folder, secrets removed from
// every message first, each record mirrored to the system log. Logging never
// fails towards the caller. One logger per application name; safe to use from
// any thread.
class TanuAppLogger final {
  public:
    // Called once per record, from any thread.
    using VersionProvider = std::function<TanuAppVersion()>;

    static constexpr std::uint64_t defaultMaxFileBytes = 2 * 1024 * 1024;
    static constexpr std::int64_t defaultMaxRotatedFiles = 5;

    // The logger of this exact application name, created on first use with the
    // default folder and limits. A later call with another provider gets the
    // first logger unchanged. Without a provider, each record reads the
    // running program's Info.plist (fallbacks 1.0.0 and 100).
    static TanuAppLogger& shared(const std::string& appName, VersionProvider versionProvider = nullptr);

    // Touches no file. The directory, when given, is used as it is; otherwise
    // <Application Support>/Tanuforge/<appName>/logs. The byte limit is raised
    // to at least 4096, the rotated-file count to at least 1.
    TanuAppLogger(std::string appName, std::optional<std::filesystem::path> directory, std::uint64_t maxFileBytes,
                  std::int64_t maxRotatedFiles, VersionProvider versionProvider);
    TanuAppLogger(const TanuAppLogger&) = delete;
    TanuAppLogger& operator=(const TanuAppLogger&) = delete;

    const std::string& appName() const { return appName_; }
    const std::filesystem::path& logDirectoryURL() const { return logDirectory_; }
    const std::filesystem::path& currentLogFileURL() const { return currentLogFile_; }
    std::uint64_t maxFileBytes() const { return maxFileBytes_; }
    std::int64_t maxRotatedFiles() const { return maxRotatedFiles_; }
    // "com.tanuforge." and the file-name slug.
    const std::string& systemLogSubsystem() const { return systemLog_.subsystem(); }

    void log(TanuLogLevel level, const std::string& category, const std::string& message) noexcept;
    void debug(const std::string& message, const std::string& category) noexcept;
    void info(const std::string& message, const std::string& category) noexcept;
    void warn(const std::string& message, const std::string& category) noexcept;
    void error(const std::string& message, const std::string& category) noexcept;

    // Replaces bearer tokens, vendor API keys and the values of named secrets
    // (api_key, token, secret, password, quoted or not).
    static std::string redactSecrets(std::string_view text);

    // Records of the current file, newest first, at or above the level.
    std::vector<TanuLogEntry> recentEntries(int limit = 200, TanuLogLevel minimumLevel = TanuLogLevel::debug);
    // The same records oldest first, one line each, without a final line feed.
    std::string exportPlainText(int limit = 200, TanuLogLevel minimumLevel = TanuLogLevel::debug);
    // Deletes the current and the rotated files; the folder stays.
    void clear();
    // Shows the log file selected in the file manager, or the folder when there is no file yet.
    void revealInFinder();
    // The same through the given desktop hand-off.
    void revealInFinder(const platform::Workspace& workspace);

    // The current file's name followed by "." and the number (1 is the newest).
    std::filesystem::path rotatedFileURL(std::int64_t number) const;

  private:
    void rotateIfNeeded();

    std::string appName_;
    std::filesystem::path logDirectory_;
    std::filesystem::path currentLogFile_;
    std::uint64_t maxFileBytes_;
    std::int64_t maxRotatedFiles_;
    std::mutex lock_;
    platform::SystemLog systemLog_;
    VersionProvider versionProvider_;
};

} // namespace tanu::kit
