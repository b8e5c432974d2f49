/*
 * Checks that Preferences keeps a domain's values in one JSON file and reads them back through
 * typed getters. A value goes in through one object and is looked up through that object, a second
 * object of the same domain, or the raw file, so a copy held only in memory would not pass. Later
 * tests replace the file with damaged text, or let threads and forked processes write at once and
 * count the keys that remain. Each test has a domain of its own, so the tests do not share a file.
 */
#include "platform/prefs/Preferences.h"
#include "platform/io/FileIO.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tanu::platform;

TEST(Preferences, StoresTypedValuesInOneFilePerDomain)
{
    Preferences p("com.tanuforge.test.typed");
    EXPECT_EQ(p.filePath(), tanu::test::sandboxDir() / "config/Tanuforge/com.tanuforge.test.typed.json");
    EXPECT_FALSE(p.string("missing"));
    p.set("text", "Türkçe /x");
    p.set("number", 2.5);
    p.set("int", 7);
    p.set("flag", true);
    p.set("list", Json::Array{1, "a"});
    p.setData("blob", Bytes{0, 1, 255});
    EXPECT_EQ(p.string("text"), "Türkçe /x");
    EXPECT_EQ(p.number("number"), 2.5);
    EXPECT_EQ(p.integer("int"), 7);
    EXPECT_EQ(p.boolean("flag"), true);
    // The getters do not convert: 2.5 read as a string gives nullopt, not "2.5".
    EXPECT_EQ(p.string("number"), std::nullopt);
    EXPECT_EQ(p.value("list")->size(), 2u);
    EXPECT_EQ(p.data("blob"), (Bytes{0, 1, 255}));
    // dataValue puts bytes into a form that can sit inside a dictionary, and bytesOf reads it
    // back. The entries are reached by position, "b" at 0 and "x" at 1.
    p.set("dict", Json::Object{{"b", Preferences::dataValue(Bytes{7})}, {"x", 0.25}});
    EXPECT_EQ(p.number("dict"), std::nullopt);
    EXPECT_EQ(Preferences::bytesOf(p.dictionary("dict")->at(0).second), (Bytes{7}));
    EXPECT_EQ(p.dictionary("dict")->at(1).second.asDouble(), 0.25);
    // A value of another shape reads as none.
    EXPECT_FALSE(p.dictionary("blob")) << "bytes are no dictionary";
    EXPECT_FALSE(p.dictionary("list"));
    EXPECT_FALSE(p.data("dict"));
    EXPECT_FALSE(p.data("text"));
    // "%" is not in the base64 alphabet, so data() must give none here rather than empty bytes.
    p.set("notBase64", Json::Object{{"$data", "%%"}});
    EXPECT_FALSE(p.data("notBase64"));

    // Another object of the same domain (another program) sees the values.
    Preferences other("com.tanuforge.test.typed");
    EXPECT_EQ(other.string("text"), "Türkçe /x");
    // The removal goes through the other object, so p must not answer from what it read before.
    other.remove("text");
    EXPECT_FALSE(p.string("text"));
    EXPECT_TRUE(Json::parse(readTextFile(p.filePath())).isObject());
}

TEST(Preferences, SeesChangesMadeByOtherWritersAndSurvivesDamage)
{
    Preferences p("com.tanuforge.test.external");
    p.set("k", "one");
    // Writes past p, which has just stored "one"; reading "two" proves that p goes back to the
    // file.
    writeFileAtomically(p.filePath(), std::string_view(R"({"k":"two","extra":1})"));
    EXPECT_EQ(p.string("k"), "two");
    writeFileAtomically(p.filePath(), std::string_view("{broken"));
    EXPECT_FALSE(p.string("k"));
    p.set("k", "three");
    EXPECT_EQ(p.string("k"), "three");
}

TEST(Preferences, ConcurrentWritersLoseNothing)
{
    Preferences p("com.tanuforge.test.threads");
    std::vector<std::thread> threads;
    // 4 threads set 20 different keys each on the one shared object. If two read-change-write
    // rounds overlapped, the later would drop the earlier key and the count would fall below 80.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i)
                p.set("k" + std::to_string(t) + "-" + std::to_string(i), i);
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(p.dictionaryRepresentation().size(), 80u);
}

TEST(Preferences, ProcessesChangingOneDomainLoseNothing)
{
    Preferences p("com.tanuforge.test.processes");
    std::vector<pid_t> children;
    for (int c = 0; c < 8; ++c) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child opens the domain itself and must leave through _exit: returning would carry on
        // this loop and fork again, and a normal exit would run the handlers and flush the buffers
        // copied from the parent.
        if (pid == 0) {
            Preferences mine("com.tanuforge.test.processes");
            for (int i = 0; i < 20; ++i)
                mine.set("p" + std::to_string(c) + "-" + std::to_string(i), i);
            ::_exit(0);
        }
        children.push_back(pid);
    }
    // Every child is waited for before the count, which is then 8 * 20 = 160 keys.
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(p.dictionaryRepresentation().size(), 160u);
}

TEST(Preferences, ADamagedFileIsKeptAsideAndUnreadableValuesAreRefused)
{
    Preferences p("com.tanuforge.test.damaged");
    const auto folder = p.filePath().parent_path();
    std::filesystem::create_directories(folder);
    // Matches by prefix, since the rest of the name is not fixed here; rfind from position 0 is a
    // starts-with test.
    auto asideFiles = [&] {
        std::vector<std::filesystem::path> found;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename().string().rfind("com.tanuforge.test.damaged.json.damaged-", 0) == 0)
                found.push_back(e.path());
        return found;
    };
    // A trailing comma, a number beyond the range of a double (about 1.8e308), and a control byte
    // after the closing brace.
    for (const char* damaged : {R"({"keep": "me",})", "{\"keep\": 1e400}", "{\"keep\": \"me\"} \x01"}) {
        // Copies from the round before go first, so the count of 1 below belongs to this round.
        for (const auto& old : asideFiles())
            std::filesystem::remove(old);
        writeFileAtomically(p.filePath(), std::string_view(damaged));
        EXPECT_FALSE(p.value("keep")) << damaged;
        ASSERT_TRUE(p.set("new", 1));
        auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u) << damaged;
        EXPECT_EQ(readTextFile(aside[0]), damaged);
        EXPECT_EQ(p.integer("new"), 1);
    }

    // A value nested past what the reader accepts would make the whole
    // domain unreadable: refused, the file unchanged.
    const std::string before = readTextFile(p.filePath());
    // Each pass wraps the array once more, so 600 passes around the empty one give 601 levels.
    Json deep = Json::Array{};
    for (int i = 0; i < 600; ++i)
        deep = Json::Array{deep};
    EXPECT_FALSE(p.set("deep", deep));
    EXPECT_EQ(readTextFile(p.filePath()), before);
    EXPECT_EQ(p.integer("new"), 1);
}
