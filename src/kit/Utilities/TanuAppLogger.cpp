#include "kit/Utilities/TanuAppLogger.h"

#include "platform/bundle/Bundle.h"
#include "platform/crypto/Uuid.h"
#include "platform/io/FileIO.h"
#include "platform/paths/Paths.h"
#include "platform/time/InternetDateTime.h"
#include "platform/unicode/Regex.h"
#include "platform/unicode/Unicode.h"
#include "platform/unicode/Utf8.h"
#include "platform/workspace/Workspace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace tanu::kit {

namespace fs = std::filesystem;

namespace {

std::string fileNameSlug(const std::string& appName)
{
    std::string slug = platform::unicode::lowercased(appName);
    std::replace(slug.begin(), slug.end(), ' ', '-');
    return slug;
}

struct RedactionRule {
    const char* pattern;
    const char* replacement;
};

// Applied in this order, each to the output of the one before.
constexpr RedactionRule redactionRules[] = {
    // Bearer tokens: the word and its white space stay.
    {R"((?i)(bearer\s+)[A-Za-z0-9._\-]{8,})", "$1[REDACTED]"},
    // OpenAI secret keys.
    {R"(\bsk-[A-Za-z0-9_\-]{10,}\b)", "[REDACTED_KEY]"},
    // Google API keys.
    {R"(\bAIza[0-9A-Za-z\-_]{16,}\b)", "[REDACTED_KEY]"},
    // Named secrets, with the name and the value optionally quoted: the name,
    // separator and opening quote stay; a quoted value is replaced up to its
    // closing quote, a bare one up to white space , ; or a quote.
    {R"((?i)((?:api[_\-]?key|token|secret|password)["']?\s*[:=]\s*)(["']?)(?:(?<=")[^"\r\n]+|(?<=')[^'\r\n]+|[^\s,;"']+))",
     "$1$2[REDACTED]"},
};

struct CompiledRule {
    platform::unicode::Regex regex;
    std::string replacement;
};

const std::vector<CompiledRule>& compiledRedactionRules()
{
    static const std::vector<CompiledRule> rules = [] {
        std::vector<CompiledRule> compiled;
        for (const auto& rule : redactionRules) {
            try {
                compiled.push_back({platform::unicode::Regex(rule.pattern), rule.replacement});
            } catch (const std::exception&) {
                // A rule that does not compile is skipped.
            }
        }
        return compiled;
    }();
    return rules;
}

platform::SystemLogType systemLogType(TanuLogLevel level)
{
    switch (level) {
    case TanuLogLevel::debug:
        return platform::SystemLogType::debug;
    case TanuLogLevel::info:
        return platform::SystemLogType::info;
    case TanuLogLevel::warn:
    case TanuLogLevel::error:
        return platform::SystemLogType::error;
    }
    return platform::SystemLogType::info;
}

// Appends to an existing file; throws FileError.
void appendToFile(const fs::path& path, const std::string& bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        throw platform::FileError("cannot open the log file", path, errno);
    std::unique_ptr<int, void (*)(int*)> closer(&fd, [](int* f) { ::close(*f); });
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw platform::FileError("cannot write the log file", path, errno);
        }
        written += static_cast<std::size_t>(n);
    }
}

} // namespace

TanuAppLogger& TanuAppLogger::shared(const std::string& appName, VersionProvider versionProvider)
{
    static std::mutex registryLock;
    static std::map<std::string, std::unique_ptr<TanuAppLogger>> registry;
    std::lock_guard guard(registryLock);
    auto found = registry.find(appName);
    if (found != registry.end())
        return *found->second;
    if (!versionProvider) {
        versionProvider = [] { return TanuAppVersion::current(platform::Bundle::main(), "1.0.0", "100"); };
    }
    auto logger = std::make_unique<TanuAppLogger>(appName, std::nullopt, defaultMaxFileBytes, defaultMaxRotatedFiles,
                                                  std::move(versionProvider));
    return *registry.emplace(appName, std::move(logger)).first->second;
}

TanuAppLogger::TanuAppLogger(std::string appName, std::optional<fs::path> directory, std::uint64_t maxFileBytes,
                             std::int64_t maxRotatedFiles, VersionProvider versionProvider)
    : appName_(std::move(appName)),
      logDirectory_(directory ? *directory
                              : platform::paths::applicationSupportDirectory() / "Tanuforge" / appName_ / "logs"),
      currentLogFile_(logDirectory_ / (fileNameSlug(appName_) + ".log")),
      maxFileBytes_(std::max<std::uint64_t>(maxFileBytes, 4096)),
      maxRotatedFiles_(std::max<std::int64_t>(maxRotatedFiles, 1)),
      systemLog_("com.tanuforge." + fileNameSlug(appName_), "runtime"), versionProvider_(std::move(versionProvider))
{
}

fs::path TanuAppLogger::rotatedFileURL(std::int64_t number) const
{
    return currentLogFile_.string() + "." + std::to_string(number);
}

void TanuAppLogger::log(TanuLogLevel level, const std::string& category, const std::string& message) noexcept
{
    try {
        TanuAppVersion version = versionProvider_ ? versionProvider_() : TanuAppVersion{"1.0.0", "100"};
        TanuLogEntry entry{platform::Uuid::random().uuidString(),
                           platform::internetDateTimeWithMilliseconds(std::chrono::system_clock::now()), level,
                           // Bytes that are not UTF-8 would make the line unwritable: keep the record.
                           platform::unicode::sanitizeUtf8(category), redactSecrets(message),
                           platform::unicode::sanitizeUtf8(version.shortVersion),
                           platform::unicode::sanitizeUtf8(version.buildNumber)};

        const auto type = systemLogType(level);
        if (systemLog_.isEnabled(type))
            systemLog_.write(type, "[" + entry.category + "] " + entry.message);

        std::lock_guard guard(lock_);
        try {
            fs::create_directories(logDirectory_);
            rotateIfNeeded();
            std::string line = entry.toJson().dump() + "\n";
            if (fs::exists(currentLogFile_))
                appendToFile(currentLogFile_, line);
            else
                platform::writeFileAtomically(currentLogFile_, line);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "[TanuAppLogger:%s] write failed: %s\n", appName_.c_str(), failure.what());
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "[TanuAppLogger:%s] write failed: %s\n", appName_.c_str(), failure.what());
    } catch (...) {
        std::fprintf(stderr, "[TanuAppLogger:%s] write failed\n", appName_.c_str());
    }
}

void TanuAppLogger::debug(const std::string& message, const std::string& category) noexcept
{
    log(TanuLogLevel::debug, category, message);
}
void TanuAppLogger::info(const std::string& message, const std::string& category) noexcept
{
    log(TanuLogLevel::info, category, message);
}
void TanuAppLogger::warn(const std::string& message, const std::string& category) noexcept
{
    log(TanuLogLevel::warn, category, message);
}
void TanuAppLogger::error(const std::string& message, const std::string& category) noexcept
{
    log(TanuLogLevel::error, category, message);
}

std::string TanuAppLogger::redactSecrets(std::string_view text)
{
    std::string result = platform::unicode::sanitizeUtf8(text);
    for (const auto& rule : compiledRedactionRules()) {
        try {
            result = rule.regex.replaceAll(result, rule.replacement);
        } catch (const std::exception&) {
            // A rule that cannot run leaves the text to the next one.
        }
    }
    return result;
}

void TanuAppLogger::rotateIfNeeded()
{
    std::error_code ec;
    auto size = fs::file_size(currentLogFile_, ec);
    if (ec || size < maxFileBytes_)
        return;
    fs::remove(rotatedFileURL(maxRotatedFiles_), ec);
    for (std::int64_t i = maxRotatedFiles_ - 1; i >= 1; --i) {
        if (fs::exists(rotatedFileURL(i), ec))
            fs::rename(rotatedFileURL(i), rotatedFileURL(i + 1), ec);
    }
    fs::rename(currentLogFile_, rotatedFileURL(1), ec);
}

std::vector<TanuLogEntry> TanuAppLogger::recentEntries(int limit, TanuLogLevel minimumLevel)
{
    std::vector<TanuLogEntry> result;
    std::lock_guard guard(lock_);
    std::string text;
    try {
        text = platform::readTextFile(currentLogFile_);
    } catch (const std::exception&) {
        return result;
    }
    if (text.empty() || !platform::unicode::isValidUtf8(text))
        return result;

    std::size_t end = text.size();
    while (end > 0 && static_cast<int>(result.size()) < limit) {
        std::size_t start = text.rfind('\n', end - 1);
        std::size_t from = start == std::string::npos ? 0 : start + 1;
        std::string_view line(text.data() + from, end - from);
        end = start == std::string::npos ? 0 : start;
        if (line.empty())
            continue;
        try {
            auto entry = TanuLogEntry::fromJson(platform::Json::parse(line));
            if (entry && entry->level >= minimumLevel)
                result.push_back(std::move(*entry));
        } catch (const std::exception&) {
            // Truncated or foreign line: skipped.
        }
    }
    return result;
}

std::string TanuAppLogger::exportPlainText(int limit, TanuLogLevel minimumLevel)
{
    auto entries = recentEntries(limit, minimumLevel);
    std::string text;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!text.empty())
            text += '\n';
        text += "[" + it->timestamp + "] [" + label(it->level) + "] [v" + it->version + "#" + it->build + "] [" +
                it->category + "] " + it->message;
    }
    return text;
}

void TanuAppLogger::clear()
{
    std::lock_guard guard(lock_);
    std::error_code ec;
    fs::remove(currentLogFile_, ec);
    for (std::int64_t i = 1; i <= maxRotatedFiles_; ++i)
        fs::remove(rotatedFileURL(i), ec);
}

void TanuAppLogger::revealInFinder() { revealInFinder(platform::Workspace()); }

void TanuAppLogger::revealInFinder(const platform::Workspace& workspace)
{
    std::error_code ec;
    fs::create_directories(logDirectory_, ec);
    if (fs::exists(currentLogFile_, ec))
        workspace.revealFile(currentLogFile_);
    else
        workspace.openFolder(logDirectory_);
}

} // namespace tanu::kit
