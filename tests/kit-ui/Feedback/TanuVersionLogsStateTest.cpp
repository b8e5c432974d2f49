/*
 * Fills the shared logger of one program name and a temporary release file, then checks what the
 * state object offers a view from them. Properties are set first, reloadAll() reads both sources,
 * and the getters return lists of maps with ready-made texts. The log test is one long sequence:
 * the level chosen and the entries written in one step are still there in the next. The last test
 * needs no state and checks the static time formatting alone.
 */
#include "kit-ui/Feedback/TanuVersionLogsState.h"
#include "kit-ui/Feedback/TanuFeedbackActions.h"
#include "kit/Utilities/TanuAppLogger.h"
#include "platform/io/FileIO.h"
#include "support/TestSupport.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace tanu::kit;
using tanu::kit::ui::TanuFeedbackActions;
using tanu::kit::ui::TanuVersionLogsState;

namespace {

// The first character of the version becomes the day, so a version must start with a digit from 1
// to 9: "9.0.0" gives 2026-05-09, while "1.3.0" and "1.4.0" both give 2026-05-01T10:00:00Z.
TanuReleaseLogRecord release(const std::string& app, const std::string& version, const std::string& summary)
{
    TanuReleaseLogRecord record;
    record.timestamp = "2026-05-0" + version.substr(0, 1) + "T10:00:00Z";
    record.app = app;
    record.toVersion = version;
    record.summary = summary;
    record.summaryI18n = {{"tr", summary + " (tr)"}};
    record.details = {"one", "two"};
    return record;
}

} // namespace

TEST(TanuVersionLogsStateTest, ShowsTheNewest120CopiesTheNewest250AndFiltersByLevel)
{
    const std::string app = "LogsViewSample";
    auto& logger = TanuAppLogger::shared(app, [] { return TanuAppVersion{"1.4.0", "106"}; });
    // The counts and the first and last messages below hold only if the log contains nothing but
    // the entries written here.
    logger.clear();
    for (int i = 0; i < 300; ++i) {
        // Numbers ending in 9 are errors, 30 of the 300; the other odd numbers are info, 120
        // entries; the 150 even ones are debug.
        logger.log(i % 10 == 9 ? TanuLogLevel::error : (i % 2 ? TanuLogLevel::info : TanuLogLevel::debug), "test",
                   "entry " + std::to_string(i));
    }
    TanuVersionLogsState state;
    state.setProperty("appName", QString::fromStdString(app));
    state.setProperty("releaseLogFile", QString::fromStdString((tanu::test::sandboxDir() / "missing.jsonl").string()));
    state.reloadAll();
    // The list runs newest first, so 120 entries reach from 299 down to 180.
    ASSERT_EQ(state.entryCount(), 120);
    EXPECT_EQ(state.entries().front().toMap()["message"], "entry 299");
    EXPECT_EQ(state.entries().back().toMap()["message"], "entry 180");
    EXPECT_EQ(state.entries().front().toMap()["level"], "ERROR");
    EXPECT_EQ(state.entries().front().toMap()["levelRole"], "danger");
    EXPECT_EQ(state.entries().front().toMap()["category"], "[test]");
    EXPECT_EQ(state.logFileName().toStdString(), logger.currentLogFileURL().filename().string());

    EXPECT_FALSE(state.copiedToast());
    state.copyLog();
    EXPECT_TRUE(state.copiedToast());
    // The copied text runs the other way, oldest line first: 250 lines from entry 50 to entry 299.
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
    ASSERT_EQ(lines.size(), 250);
    EXPECT_TRUE(lines.front().contains("entry 50"));
    EXPECT_TRUE(lines.back().contains("entry 299"));

    state.selectLevel(3); // ERROR
    EXPECT_EQ(state.selectedMinLevel(), 3);
    // Entries 180 to 299 hold only 12 errors, so 30 shows that the level filter is applied before
    // the limit of 120.
    EXPECT_EQ(state.entryCount(), 30);
    state.selectLevel(1); // INFO+
    // 120 info and 30 error entries pass, 150 in all, and the limit cuts them to 120 again.
    EXPECT_EQ(state.entryCount(), 120);
    EXPECT_EQ(state.entries().back().toMap()["level"], "INFO");
    state.selectLevel(0);

    logger.warn("fresh line", "test");
    EXPECT_EQ(state.entries().front().toMap()["message"], "entry 299") << "no reload without Refresh";
    state.refresh();
    EXPECT_EQ(state.entries().front().toMap()["message"], "fresh line");
    EXPECT_EQ(state.entries().front().toMap()["levelRole"], "warning");

    // Folder reveals the current log file; Clear empties the list but keeps the file name.
    std::vector<std::string> shown;
    // The first callback notes the URIs it is asked to show. It writes to a local variable by
    // reference, so resetLauncher() has to run before this test returns.
    TanuFeedbackActions::setLauncher({[&](const std::vector<std::string>& uris) {
                                          shown = uris;
                                          return true;
                                      },
                                      [](const std::vector<std::string>&) { return true; }});
    state.revealFolder();
    TanuFeedbackActions::resetLauncher();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(logger.currentLogFileURL().filename().string()), std::string::npos);

    state.selectLevel(2);
    state.clearLog();
    EXPECT_EQ(state.entryCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(logger.currentLogFileURL()));
    EXPECT_FALSE(state.logFileName().isEmpty());
}

TEST(TanuVersionLogsStateTest, ListsOnlyThisProgramsReleasesNewestFirstElseTheFallback)
{
    const auto file = tanu::test::makeTempDir("releases") / "release-log.jsonl";
    std::string lines;
    // The program name is matched without regard to case, so "tanupdf" counts as "TanuPDF". The
    // two matching records have the same timestamp, so the timestamp alone does not put 1.4.0
    // before 1.3.0.
    for (const auto& record : {release("tanupdf", "1.3.0", "Older"), release("Other", "9.0.0", "Not ours"),
                               release("TanuPDF", "1.4.0", "Newer")}) {
        lines += record.toJson().dump() + "\n";
    }
    tanu::platform::writeFileAtomically(file, std::string_view(lines));

    TanuVersionLogsState state;
    state.setProperty("appName", QString("TanuPDF"));
    state.setProperty("language", QString("tr"));
    state.setProperty("releaseLogFile", QString::fromStdString(file.string()));
    state.reloadAll();
    const auto releases = state.releases();
    ASSERT_EQ(releases.size(), 2);
    const auto newest = releases[0].toMap();
    EXPECT_EQ(newest["version"], "v1.4.0");
    EXPECT_EQ(newest["summary"], "Newer (tr)");
    // release() sets neither the build nor the change kind, so this text shows the record's
    // defaults.
    EXPECT_EQ(newest["meta"], QString::fromUtf8("Build 100 \u00B7 patch/Changed"));
    EXPECT_EQ(newest["date"], "2026-05-01");
    EXPECT_EQ(newest["details"].toStringList(),
              (QStringList{QString::fromUtf8("\u2022 one"), QString::fromUtf8("\u2022 two")}));
    EXPECT_EQ(releases[1].toMap()["version"], "v1.3.0");

    state.setProperty("appName", QString("NoSuchProgram"));
    // The fallback record belongs to "X", not to "NoSuchProgram", and is listed all the same:
    // fallback releases are not filtered by program.
    state.setFallbackReleases({release("X", "0.1.0", "Fallback")});
    state.reloadAll();
    ASSERT_EQ(state.releases().size(), 1);
    EXPECT_EQ(state.releases()[0].toMap()["summary"], "Fallback (tr)");
}

TEST(TanuVersionLogsStateTest, TimeColumnIsTheEightCharactersAfterTheT)
{
    // Without a T the text is taken from its start, so "2026-05-01 05:06" gives "2026-05-". With
    // fewer than eight characters after the T, what is there is returned.
    const std::vector<std::pair<std::string, QString>> cases = {
        {"2026-05-01T05:06:07.890Z", "05:06:07"}, {"2026-05-01 05:06", "2026-05-"}, {"2026-05-01T05", "05"}, {"", ""}};
    for (const auto& [timestamp, expected] : cases) {
        EXPECT_EQ(TanuVersionLogsState::timeColumn(timestamp), expected) << timestamp;
    }
}
