#include "kit/Utilities/TanuAppLogger.h"

#include "platform/json/Json.h"
#include "platform/workspace/Workspace.h"
#include "support/TestSupport.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using tanu::kit::TanuAppLogger;
using tanu::kit::TanuAppVersion;
using tanu::kit::TanuLogEntry;
using tanu::kit::TanuLogLevel;
using namespace tanu::test;
namespace fs = std::filesystem;

namespace {
TanuAppLogger::VersionProvider fixedVersion(const char* version = "1.4.0", const char* build = "106")
{
    return [version, build] { return TanuAppVersion{version, build}; };
}

std::string readText(const fs::path& path)
{
    auto bytes = readFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

void writeText(const fs::path& path, const std::string& text)
{
    writeFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        result.push_back(text.substr(start, end - start));
    return result;
}

TanuAppLogger logger(const fs::path& dir, std::uint64_t maxBytes = 4096, std::int64_t rotated = 5)
{
    return TanuAppLogger("Test App", dir, maxBytes, rotated, fixedVersion());
}
} // namespace

TEST(TanuAppLoggerTest, SharedLoggerWritesOneSortedCompactJsonLinePerRecord)
{
    auto& log = TanuAppLogger::shared("My App", fixedVersion());
    auto folder = sandboxDir() / "data" / "Tanuforge" / "My App" / "logs";
    EXPECT_EQ(log.logDirectoryURL(), folder);
    EXPECT_EQ(log.currentLogFileURL(), folder / "my-app.log");
    EXPECT_EQ(log.systemLogSubsystem(), "com.tanuforge.my-app");
    EXPECT_EQ(log.maxFileBytes(), 2u * 1024 * 1024);
    EXPECT_EQ(log.maxRotatedFiles(), 5);
    EXPECT_FALSE(fs::exists(folder)); // nothing is created before the first record

    // The same name gives the same logger; the second provider is ignored.
    auto& again = TanuAppLogger::shared("My App", fixedVersion("9.9.9", "1"));
    EXPECT_EQ(&again, &log);
    EXPECT_NE(&TanuAppLogger::shared("my app"), &log);

    log.info("Authorization: Bearer abcdefgh1 for https://example.com/ünï", "net");
    log.error("second", "lifecycle");
    auto written = lines(readText(folder / "my-app.log"));
    ASSERT_EQ(written.size(), 2u);
    const std::regex shape(
        R"(\{"build":"106","category":"net","id":"[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}",)"
        R"("level":"info","message":"Authorization: Bearer \[REDACTED\] for https:\\/\\/example.com\\/ünï",)"
        R"("timestamp":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z","version":"1.4.0"\})");
    EXPECT_TRUE(std::regex_match(written[0], shape)) << written[0];

    auto entries = log.recentEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].message, "second");
    EXPECT_EQ(entries[0].level, TanuLogLevel::error);
    EXPECT_EQ(entries[1].category, "net");
    EXPECT_EQ(entries[1].version, "1.4.0");
    EXPECT_EQ(entries[1].build, "106");
    EXPECT_NE(entries[0].id, entries[1].id);
}

TEST(TanuAppLoggerTest, ConstructorRaisesLimitsAndTouchesNoFile)
{
    auto dir = makeTempDir("limits") / "logs";
    TanuAppLogger small("Ünïcode Name X", dir, 100, 0, fixedVersion());
    EXPECT_EQ(small.maxFileBytes(), 4096u);
    EXPECT_EQ(small.maxRotatedFiles(), 1);
    EXPECT_EQ(small.currentLogFileURL(), dir / "ünïcode-name-x.log");
    EXPECT_EQ(TanuAppLogger("x", dir, 5000, -3, fixedVersion()).maxRotatedFiles(), 1);
    EXPECT_FALSE(fs::exists(dir));
    small.clear(); // nothing written yet: nothing to do, nothing reported
    EXPECT_FALSE(fs::exists(dir));
}

TEST(TanuAppLoggerTest, RedactionRules)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Bearer abcdefgh1", "Bearer [REDACTED]"},
        {"header bEaReR \t a.b_c-d12", "header bEaReR \t [REDACTED]"},
        {"Bearer abcdefg", "Bearer [REDACTED]"}, // short tokens too
        {"key sk-abcdefghij0123 end", "key [REDACTED_KEY] end"},
        {"sk-short", "sk-short"},
        {"xsk-abcdefghij0123", "xsk-abcdefghij0123"}, // not a whole word
        {"maps AIzaSyA1234567890abcdef_-x", "maps [REDACTED_KEY]"},
        {"AIza123", "AIza123"},
        {"password=hunter2, next", "password=[REDACTED], next"},
        {"PASSWORD : hunter2;rest", "PASSWORD : [REDACTED]"},
        {"access_token=abc def", "access_token=[REDACTED]"},
        {"api-key: k1 apikey=k2 api_key=k3", "api-key: [REDACTED] apikey=[REDACTED] api_key=[REDACTED]"},
        {"client_secret='s3' x", "client_secret='[REDACTED]' x"},
        // Quoted names and values.
        {R"({"password": "x", "user": "me"})", R"({"password": "[REDACTED]", "user": "me"})"},
        {R"(api_key="sk-abcdefghij0123")", R"(api_key="[REDACTED]")"},
        {R"('token':'a b c')", R"('token':'[REDACTED]')"},
        {R"({"password": ""})", R"({"password": ""})"},
        {"token", "token"},
        {"nothing secret here", "nothing secret here"},
    };
    for (auto [text, redacted] : cases)
        EXPECT_EQ(TanuAppLogger::redactSecrets(text), redacted) << text;
}

TEST(TanuAppLoggerTest, RedactionCoversEveryCredentialShapeAndFailsClosed)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Bearer abcdefgh+ijkl/mnop==", "Bearer [REDACTED]"},
        {"Bearer abc", "Bearer [REDACTED]"},
        {"Authorization: Basic dXNlcjpwYXNz", "Authorization: Basic [REDACTED]"},
        {"authorization: Token 0123456789abcdef", "authorization: Token [REDACTED]"},
        {R"("password": "a\"bSECRET")", R"("password": "[REDACTED]")"},
        {R"({\"api_key\":\"k-SECRET\"})", R"({\"api_key\":\"[REDACTED]\"})"},
        {"password=correct horse battery", "password=[REDACTED]"},
        {"password=abc;def", "password=[REDACTED]"},
        {"password => x", "password => [REDACTED]"},
        {"passwd=SECRET1 pwd=SECRET2", "passwd=[REDACTED] pwd=[REDACTED]"},
        {"passphrase: SECRET", "passphrase: [REDACTED]"},
        {"private_key=SECRET", "private_key=[REDACTED]"},
        {"api key: SECRET", "api key: [REDACTED]"},
        {"aws_secret_access_key=SECRET", "aws_secret_access_key=[REDACTED]"},
        {"GET https://user:pw@example.com/x", "GET https://[REDACTED]@example.com/x"},
        {"https://h/x?a=1&sig=SECRET&b=2", "https://h/x?a=1&sig=[REDACTED]&b=2"},
        {"https://h/x?X-Amz-Signature=SECRET", "https://h/x?X-Amz-Signature=[REDACTED]"},
        {"gh ghp_abcdefghijklmnopqrstuvwxyz0123", "gh [REDACTED_KEY]"},
        {"slack xoxb-1234567890-abcdef", "slack [REDACTED_KEY]"},
        {"aws AKIAABCDEFGHIJKLMNOP", "aws [REDACTED_KEY]"},
    };
    for (auto [text, redacted] : cases) {
        std::string out = TanuAppLogger::redactSecrets(text);
        EXPECT_EQ(out, redacted) << text;
        EXPECT_EQ(out.find("SECRET"), std::string::npos) << text;
    }

    // A token followed by a flood of token characters: never passed whole.
    std::string flood = "token=" + std::string(300000, 'a') + "SECRET";
    std::string out = TanuAppLogger::redactSecrets(flood);
    EXPECT_EQ(out.find("SECRET"), std::string::npos);
    EXPECT_LT(out.size(), 20000u);

    // The category is redacted too.
    auto dir = makeTempDir("category");
    TanuAppLogger log("Category", dir, 1 << 20, 2, fixedVersion());
    log.info("hello", "auth token=SECRETCAT");
    EXPECT_EQ(readText(dir / "category.log").find("SECRETCAT"), std::string::npos);
}

TEST(TanuAppLoggerTest, ProcessesLoggingAtOnceKeepEveryLine)
{
    auto dir = makeTempDir("processes");
    std::vector<pid_t> children;
    for (int c = 0; c < 16; ++c) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A small file so that rotation happens while the others append.
            TanuAppLogger log("Many", dir, 4096, 50, fixedVersion());
            for (int i = 0; i < 20; ++i)
                log.info("line " + std::to_string(c) + "-" + std::to_string(i), "test");
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == ".lock")
            continue;
        for (const auto& line : lines(readText(entry.path()))) {
            EXPECT_EQ(line.front(), '{');
            EXPECT_EQ(line.back(), '}');
            ++count;
        }
    }
    EXPECT_EQ(count, 16u * 20u);
}

TEST(TanuAppLoggerTest, RotationKeepsFiveNumberedCopies)
{
    auto dir = makeTempDir("rotate");
    auto log = logger(dir);
    const std::string filler(900, 'x');
    for (int i = 0; i < 60; ++i) {
        log.info(filler + std::to_string(i), "fill");
        EXPECT_FALSE(fs::exists(log.rotatedFileURL(6)));
    }
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(fs::exists(log.rotatedFileURL(i))) << i;
    EXPECT_LE(fs::file_size(log.currentLogFileURL()), 4096u + 1100u);
    // The newest record is in the current file, the one before the cut in ".1".
    EXPECT_EQ(log.recentEntries(1)[0].message, filler + "59");
    auto newestRotated = lines(readText(log.rotatedFileURL(1)));
    auto current = lines(readText(log.currentLogFileURL()));
    auto lastRotated = TanuLogEntry::fromJson(tanu::platform::Json::parse(newestRotated.back()));
    EXPECT_EQ(lastRotated->message, filler + std::to_string(59 - static_cast<int>(current.size())));
}

TEST(TanuAppLoggerTest, RotationHappensAtExactlyTheLimit)
{
    for (auto [size, rotates] : {std::pair<std::size_t, bool>{4096, true}, {4095, false}}) {
        auto dir = makeTempDir("exact");
        auto log = logger(dir, 4096, 1);
        writeText(log.currentLogFileURL(), std::string(size - 1, 'x') + "\n");
        writeText(log.rotatedFileURL(1), "old\n");
        log.info("next", "c");
        EXPECT_FALSE(fs::exists(log.rotatedFileURL(2)));
        if (rotates) {
            EXPECT_EQ(fs::file_size(log.rotatedFileURL(1)), size);
            EXPECT_EQ(lines(readText(log.currentLogFileURL())).size(), 1u);
        } else {
            EXPECT_EQ(readText(log.rotatedFileURL(1)), "old\n");
            EXPECT_GT(fs::file_size(log.currentLogFileURL()), size);
        }
    }
}

TEST(TanuAppLoggerTest, ReadingBackSkipsForeignLinesFiltersAndLimits)
{
    auto dir = makeTempDir("read");
    auto log = logger(dir);
    log.debug("d1", "a");
    log.warn("w1", "a");
    log.info("i1", "a");
    {
        std::ofstream out(log.currentLogFileURL(), std::ios::app);
        out << "{\"build\":\"1\",\"category\":\"c\",\"id\":\"x\",\"level\":\"fatal\",\"message\":\"m\",\"timestamp\":"
               "\"t\",\"version\":\"v\"}\n"
            << "{\"build\":\"1\",\"category\":\"c\"}\n"
            << "not json at all\n\n"
            << "{\"build\":\"1\",\"catego\n";
    }
    log.error("e1", "b");
    log.warn("w2", "b");

    auto messages = [](const std::vector<TanuLogEntry>& entries) {
        std::vector<std::string> result;
        for (const auto& entry : entries)
            result.push_back(entry.message);
        return result;
    };
    EXPECT_EQ(messages(log.recentEntries()), (std::vector<std::string>{"w2", "e1", "i1", "w1", "d1"}));
    EXPECT_EQ(messages(log.recentEntries(200, TanuLogLevel::warn)), (std::vector<std::string>{"w2", "e1", "w1"}));
    EXPECT_EQ(messages(log.recentEntries(3)), (std::vector<std::string>{"w2", "e1", "i1"}));

    auto entries = log.recentEntries(2, TanuLogLevel::warn);
    std::string expected = "[" + entries[1].timestamp + "] [ERROR] [v1.4.0#106] [b] e1\n[" + entries[0].timestamp +
                           "] [WARN] [v1.4.0#106] [b] w2";
    EXPECT_EQ(log.exportPlainText(2, TanuLogLevel::warn), expected);
    EXPECT_EQ(log.exportPlainText(5, TanuLogLevel::error).find('\n'), std::string::npos);

    // A file that is not UTF-8 reads as empty.
    writeText(log.currentLogFileURL(), "\xff\xfe\n");
    EXPECT_TRUE(log.recentEntries().empty());
    EXPECT_EQ(log.exportPlainText(), "");
}

TEST(TanuAppLoggerTest, FailuresGoToStandardErrorAndNeverToTheCaller)
{
    auto dir = makeTempDir("fail");
    writeText(dir / "blocked", "a file where the log folder should be");
    TanuAppLogger log("Blocked", dir / "blocked" / "logs", 4096, 5, fixedVersion());
    testing::internal::CaptureStderr();
    log.info("lost", "c");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("[TanuAppLogger:Blocked] write failed: ", 0), 0u) << err;
    EXPECT_EQ(err.back(), '\n');
    EXPECT_TRUE(log.recentEntries().empty());

    // Bytes that are not UTF-8 do not cost the record.
    auto okDir = makeTempDir("bytes");
    auto ok = logger(okDir);
    ok.info("bad \xff byte", "c\xfe");
    auto entries = ok.recentEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "bad \xEF\xBF\xBD byte");
}

TEST(TanuAppLoggerTest, ParallelRecordsNeverInterleave)
{
    auto dir = makeTempDir("threads");
    auto log = logger(dir, 1 << 20);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 50; ++i)
                log.info("thread " + std::to_string(t) + " record " + std::to_string(i), "t");
        });
    for (auto& thread : threads)
        thread.join();
    auto written = lines(readText(log.currentLogFileURL()));
    ASSERT_EQ(written.size(), 400u);
    std::set<std::string> messages;
    for (const auto& line : written) {
        auto entry = TanuLogEntry::fromJson(tanu::platform::Json::parse(line));
        ASSERT_TRUE(entry) << line;
        messages.insert(entry->message);
    }
    EXPECT_EQ(messages.size(), 400u);
}

TEST(TanuAppLoggerTest, ClearRemovesTheFilesAndKeepsTheFolder)
{
    auto dir = makeTempDir("clear");
    auto log = logger(dir, 4096, 2);
    for (int i = 0; i < 20; ++i)
        log.info(std::string(900, 'y'), "c");
    writeText(log.rotatedFileURL(3), "beyond the kept copies\n");
    ASSERT_TRUE(fs::exists(log.rotatedFileURL(2)));
    log.clear();
    EXPECT_FALSE(fs::exists(log.currentLogFileURL()));
    EXPECT_FALSE(fs::exists(log.rotatedFileURL(1)));
    EXPECT_FALSE(fs::exists(log.rotatedFileURL(2)));
    EXPECT_TRUE(fs::exists(log.rotatedFileURL(3))); // not one of this logger's files
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST(TanuAppLoggerTest, RevealOpensTheFileManagerOnTheLogFolder)
{
    // No file manager on an unreachable bus: the folder goes to a stand-in xdg-open.
    auto bin = makeTempDir("fake-bin");
    auto record = bin / "args";
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " << shellQuote(record.string()) << "\n";
    }
    ::chmod((bin / "xdg-open").c_str(), 0755);
    setenv("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (bin / "no-bus").string()).c_str(), 1);

    auto dir = makeTempDir("reveal") / "nested" / "logs";
    auto log = logger(dir);
    log.revealInFinder(); // no file yet: the folder, created first
    EXPECT_TRUE(fs::is_directory(dir));
    log.info("now there is a file", "c");
    log.revealInFinder();
    const std::string folder = tanu::platform::Workspace::fileUri(dir) + "\n";
    std::string seen;
    for (int i = 0; i < 100 && seen.size() < 2 * folder.size(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (fs::exists(record))
            seen = readText(record);
    }
    EXPECT_EQ(seen, folder + folder);
}
