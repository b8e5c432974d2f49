/*
 * Checks how a release log with one JSON object per line is turned into records, and how a record
 * is filtered, coded and localized. Most tests write log text to a temporary file and load it,
 * with or without an application name; others build records directly. Bad lines and unreadable
 * files cost only their own records and raise no error. The last test reads the log shipped in the
 * run folder.
 */
#include "kit/Utilities/TanuReleaseLogReader.h"

#include "platform/bundle/Bundle.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using tanu::kit::TanuLanguage;
using tanu::kit::TanuReleaseLogReader;
using tanu::kit::TanuReleaseLogRecord;
using namespace tanu::test;

namespace {
std::filesystem::path logFile(const std::string& text)
{
    auto path = makeTempDir("release") / "release-log.jsonl";
    writeFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
    return path;
}

// Shortens records to "app@version", so that one comparison checks selection and order together.
std::vector<std::string> apps(const std::vector<TanuReleaseLogRecord>& records)
{
    std::vector<std::string> result;
    for (const auto& record : records)
        result.push_back(record.app + "@" + record.toVersion);
    return result;
}

// Holds four records and a blank line, which is skipped. The last object has no app member, so it
// loads with an empty application name and the default version 1.0.0.
const std::string threeApps = R"({"app":"Alpha","toVersion":"1.0.1","timestamp":"t1"}
{"app":"Beta","toVersion":"2.0.0","timestamp":"t2"}

{"app":"ALPHA","toVersion":"1.0.2","timestamp":"t3"}
{"summary":"no application"}
)";
} // namespace

TEST(TanuReleaseLogReaderTest, NewestFirstFilteredByApplicationIgnoringCase)
{
    auto file = logFile(threeApps);
    EXPECT_EQ(apps(TanuReleaseLogReader::load(file, "alpha")),
              (std::vector<std::string>{"ALPHA@1.0.2", "Alpha@1.0.1"}));
    // The result is the reverse of the line order: the object on the last line comes first
    // although it has no timestamp.
    EXPECT_EQ(apps(TanuReleaseLogReader::load(file)),
              (std::vector<std::string>{"@1.0.0", "ALPHA@1.0.2", "Beta@2.0.0", "Alpha@1.0.1"}));
    // An empty name is still a filter and matches only records without an application; leaving the
    // argument out loads everything.
    EXPECT_EQ(apps(TanuReleaseLogReader::load(file, "")), (std::vector<std::string>{"@1.0.0"}));
}

TEST(TanuReleaseLogReaderTest, MissingMembersTakeDefaultsAndWrongTypesDropTheLine)
{
    // Only the first line survives, and its \r\n ending does no harm. The others fail on a string
    // build number, a number among the details, a number as translation, an array instead of an
    // object, a fractional build and broken JSON. One bad member drops the whole line instead of
    // taking its default.
    auto records =
        TanuReleaseLogReader::load(logFile("{\"timestamp\":\"2026-05-02T10:15:00Z\",\"summary\":\"Only two\"}\r\n"
                                           "{\"app\":\"A\",\"toBuild\":\"212\"}\n"
                                           "{\"app\":\"A\",\"details\":[\"x\",3]}\n"
                                           "{\"app\":\"A\",\"summary_i18n\":{\"de\":1}}\n"
                                           "[1,2]\n"
                                           "{\"app\":\"A\",\"toBuild\":2.5}\n"
                                           "{broken\n"));
    // Must stop the test on failure, since records[0] is read next.
    ASSERT_EQ(records.size(), 1u);
    const auto& record = records[0];
    EXPECT_EQ(record.fromVersion, "0.0.0");
    EXPECT_EQ(record.toVersion, "1.0.0");
    EXPECT_EQ(record.fromBuild, 0);
    EXPECT_EQ(record.toBuild, 100);
    EXPECT_EQ(record.bumpKind, "patch");
    EXPECT_EQ(record.section, "Changed");
    EXPECT_EQ(record.summary, "Only two");
    EXPECT_TRUE(record.details.empty() && record.summaryI18n.empty() && record.detailsI18n.empty());
    EXPECT_EQ(record.gitCommit, "");
    EXPECT_EQ(record.shortDate(), "2026-05-02");
    // The id joins timestamp, app, version and build with hyphens, so the empty app leaves two in
    // a row.
    EXPECT_EQ(record.id(), "2026-05-02T10:15:00Z--1.0.0-100");

    // A null member is a missing one, and a whole build number may be written with a fraction.
    auto kept = TanuReleaseLogReader::load(logFile("{\"toBuild\":212.0,\"section\":null,\"details_i18n\":null}\n"));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].toBuild, 212);
    EXPECT_EQ(kept[0].section, "Changed");
}

TEST(TanuReleaseLogReaderTest, UnreadableFilesGiveNothing)
{
    auto dir = makeTempDir("none");
    EXPECT_TRUE(TanuReleaseLogReader::load(dir / "missing.jsonl").empty());
    EXPECT_TRUE(TanuReleaseLogReader::load(logFile("")).empty());
    // The byte 0xFF cannot occur in UTF-8, so this line is dropped like broken JSON.
    EXPECT_TRUE(TanuReleaseLogReader::load(logFile("{\"app\":\"\xff\"}\n")).empty());
    EXPECT_TRUE(TanuReleaseLogReader::loadBundled("TanuPDF", tanu::platform::Bundle(dir)).empty());
}

TEST(TanuReleaseLogReaderTest, RecordsRoundTripThroughAllThirteenMembers)
{
    // Five members stay at their defaults here, and toJson() still writes them, which makes
    // thirteen.
    TanuReleaseLogRecord record;
    record.timestamp = "2026-12-21T10:00:00Z";
    record.app = "Alpha";
    record.toVersion = "1.4.0";
    record.toBuild = 212;
    record.details = {"one", "two"};
    record.summaryI18n = {{"tr", "Özet"}};
    record.detailsI18n = {{"de", {"eins"}}};
    record.gitCommit = "abc123";
    auto json = record.toJson();
    EXPECT_EQ(json.size(), 13u);
    EXPECT_TRUE(json.contains("summary_i18n") && json.contains("details_i18n"));
    EXPECT_EQ(TanuReleaseLogRecord::fromJson(json), record);
    EXPECT_EQ(record.id(), "2026-12-21T10:00:00Z-Alpha-1.4.0-212");
    TanuReleaseLogRecord shortStamp;
    shortStamp.timestamp = "2026";
    // A timestamp shorter than a full date is returned whole.
    EXPECT_EQ(shortStamp.shortDate(), "2026");
}

TEST(TanuReleaseLogReaderTest, LocalizedTextsFallBackThroughTheLanguageChain)
{
    TanuReleaseLogRecord record;
    record.summary = "plain";
    record.details = {"plain detail"};
    record.summaryI18n = {{"pt-BR", "brasil"}, {"en", "english"}};
    // Another variant of the same language is tried before English: pt-PT finds pt-BR, and zh-Hant
    // finds zh-Hans below.
    EXPECT_EQ(record.localizedSummary(TanuLanguage::ptPT), "brasil");
    EXPECT_EQ(record.localizedSummary(TanuLanguage::de), "english");
    record.summaryI18n = {{"pt-PT", ""}, {"en", "english"}};
    // An empty translation counts as missing, so the search goes on to English.
    EXPECT_EQ(record.localizedSummary(TanuLanguage::ptPT), "english");
    record.summaryI18n = {{"zh-Hans", "simplified"}, {"tr", "türkçe"}};
    EXPECT_EQ(record.localizedSummary(TanuLanguage::zhHant), "simplified");
    EXPECT_EQ(record.localizedSummary(TanuLanguage::tr), "türkçe");
    record.summaryI18n.clear();
    // With no translations left, the plain summary is the last resort.
    EXPECT_EQ(record.localizedSummary(TanuLanguage::en), "plain");

    record.detailsI18n = {{"de", {}}};
    // An empty list is also treated as missing, and the plain details are used.
    EXPECT_EQ(record.localizedDetails(TanuLanguage::de), record.details);
    record.detailsI18n = {{"de", {"deutsch"}}, {"en", {"english"}}};
    EXPECT_EQ(record.localizedDetails(TanuLanguage::de), std::vector<std::string>{"deutsch"});
    EXPECT_EQ(record.localizedDetails(TanuLanguage::fr), std::vector<std::string>{"english"});
}

TEST(TanuReleaseLogReaderTest, TheRunFolderShipsItsReleaseLog)
{
    // The lower-case name has to match records written as "TanuPDF".
    auto records = TanuReleaseLogReader::loadBundled("tanupdf", tanu::platform::Bundle(TANU_RUN_DIR));
    ASSERT_FALSE(records.empty());
    for (std::size_t i = 1; i < records.size(); ++i)
        EXPECT_GE(records[i - 1].toBuild, records[i].toBuild);
    EXPECT_EQ(records.front().app, "TanuPDF");
    EXPECT_FALSE(records.front().localizedSummary(TanuLanguage::tr).empty());
}
