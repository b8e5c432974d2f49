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
#include <sys/file.h>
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

// Applied in this order, each to the output of the one before. They fail
// closed: a value runs to the end of its quotes, or over every word up to a
// ",", a "&", the end of the line or the next "name=" when it has none.
constexpr RedactionRule redactionRules[] = {
    // An Authorization header or field: the credential after any scheme (Basic, Token, ...).
    {R"((?i)(authorization\\?["']?\s*[:=]\s*\\?["']?(?:[A-Za-z][A-Za-z0-9\-]*\s+)?)[^\s"'\\,]+)", "$1[REDACTED]"},
    // Bearer tokens of any length (Base64 padding included): the word and its white space stay.
    {R"((?i)(bearer\s+)[A-Za-z0-9._~+/\-]+=*)", "$1[REDACTED]"},
    // User and password in a URL.
    {R"((?i)\b([a-z][a-z0-9+.\-]*://)[^/\s:@]+:[^/\s@]+@)", "$1[REDACTED]@"},
    // Signed or keyed URL parameters.
    {R"((?i)([?&](?:sig|signature|x-amz-signature|x-amz-credential|x-amz-security-token|access_token|token|key|api_key|password)=)[^&\s"'#]+)",
     "$1[REDACTED]"},
    // Vendor key shapes: OpenAI, Google, GitHub, Slack, AWS access keys.
    {R"(\bsk-[A-Za-z0-9_\-]{10,}\b)", "[REDACTED_KEY]"},
    {R"(\bAIza[0-9A-Za-z\-_]{16,}\b)", "[REDACTED_KEY]"},
    {R"(\b(?:ghp|gho|ghs|ghu|ghr)_[A-Za-z0-9]{16,}\b|\bgithub_pat_[A-Za-z0-9_]{20,}\b)", "[REDACTED_KEY]"},
    {R"(\bxox[abposr]-[A-Za-z0-9\-]{8,}\b)", "[REDACTED_KEY]"},
    {R"(\b(?:AKIA|ASIA)[0-9A-Z]{16}\b)", "[REDACTED_KEY]"},
    // Named secrets, the name and the value optionally quoted (also with
    // escaped quotes, as in JSON inside a string): the name, separator and
    // opening quote stay; a quoted value is replaced up to its closing quote
    // (escaped quotes inside it included), a bare one over its words.
    {R"((?i)((?:api[_\- ]?key|access[_\-]?key|secret[_\-]?access[_\-]?key|client[_\-]?secret|private[_\- ]?key|secret|token|passphrase|password|passwd|pwd)\\?["']?\s*(?:=>|[:=])\s*)(?:(\\")(?:[^"\\\r\n]|\\[^"])*|(")(?:[^"\\\r\n]|\\.)+|(')(?:[^'\\\r\n]|\\.)+|[^\s"',&]+(?:[ \t]+(?![^\s=:]+\s*(?:=>|[:=]))[^\s"',&]+)*))",
     "$1$2$3$4[REDACTED]"},
};

// Longer messages are cut here before they are scanned: redaction must not
// depend on a pattern search that could give up on a crafted text.
constexpr std::size_t kMaxScannedMessageBytes = 16 * 1024;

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

// Holds an exclusive flock on a lock file beside the log.
class ProcessLock {
  public:
    explicit ProcessLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~ProcessLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

  private:
    int fd_;
};

// Appends to the file, creating it (0600) when missing; throws FileError.
void appendToFile(const fs::path& path, const std::string& bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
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
                           redactSecrets(category), redactSecrets(message),
                           platform::unicode::sanitizeUtf8(version.shortVersion),
                           platform::unicode::sanitizeUtf8(version.buildNumber)};

        const auto type = systemLogType(level);
        if (systemLog_.isEnabled(type))
            systemLog_.write(type, "[" + entry.category + "] " + entry.message);

        std::lock_guard guard(lock_);
        try {
            fs::create_directories(logDirectory_);
            // Other processes append to the same file: rotation and the
            // append of one whole line happen under one file lock.
            ProcessLock processes(currentLogFile_.string() + ".lock");
            rotateIfNeeded();
            appendToFile(currentLogFile_, entry.toJson().dump() + "\n");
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
    if (result.size() > kMaxScannedMessageBytes) {
        std::size_t cut = kMaxScannedMessageBytes;
        while (cut > 0 && (static_cast<unsigned char>(result[cut]) & 0xC0) == 0x80)
            --cut;
        result.resize(cut);
        result += "\u2026 [TRUNCATED]";
    }
    if (compiledRedactionRules().size() != std::size(redactionRules))
        return "[REDACTED: the message could not be scanned for secrets]";
    for (const auto& rule : compiledRedactionRules()) {
        try {
            result = rule.regex.replaceAll(result, rule.replacement);
        } catch (const std::exception&) {
            // Fail closed: a message that cannot be scanned is not written.
            return "[REDACTED: the message could not be scanned for secrets]";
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

void TanuAppLogger::revealInFinder()
{
    revealInFinder(platform::Workspace());
}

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
