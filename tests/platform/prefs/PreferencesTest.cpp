#include "platform/io/FileIO.h"
#include "platform/prefs/Preferences.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <thread>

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
    EXPECT_EQ(p.string("number"), std::nullopt);
    EXPECT_EQ(p.value("list")->size(), 2u);
    EXPECT_EQ(p.data("blob"), (Bytes{0, 1, 255}));

    // Another object of the same domain (another program) sees the values.
    Preferences other("com.tanuforge.test.typed");
    EXPECT_EQ(other.string("text"), "Türkçe /x");
    other.remove("text");
    EXPECT_FALSE(p.string("text"));
    EXPECT_TRUE(Json::parse(readTextFile(p.filePath())).isObject());
}

TEST(Preferences, SeesChangesMadeByOtherWritersAndSurvivesDamage)
{
    Preferences p("com.tanuforge.test.external");
    p.set("k", "one");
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
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) p.set("k" + std::to_string(t) + "-" + std::to_string(i), i);
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(p.dictionaryRepresentation().size(), 80u);
}
