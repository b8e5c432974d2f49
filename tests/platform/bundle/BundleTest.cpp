/*
 * Checks property list parsing and the bundle lookups built on it. One XML text serves as parser
 * input and as the Info.plist that the bundle tests write into a temporary directory. The bundle
 * test is a sequence on one object, which is queried before and after each change on disk, so its
 * steps depend on their order.
 */
#include "platform/bundle/Bundle.h"
#include "platform/bundle/PropertyList.h"
#include "platform/io/FileIO.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tanu::platform;

namespace {
// The XML declaration has to be the very first characters, so the literal opens with no line
// break.
const char* kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>CFBundleShortVersionString</key><string>2.0.1</string>
<key>CFBundleVersion</key><string>7</string>
<key>Count</key><integer>3</integer>
<key>Flag</key><true/>
<key>List</key><array><string>a</string><real>1.5</real></array>
</dict></plist>)";
}

TEST(PropertyList, ReadsXmlAndBinaryForms)
{
    auto xml = parsePropertyList(kXml);
    EXPECT_EQ(*xml.stringMember("CFBundleShortVersionString"), "2.0.1");
    EXPECT_EQ(xml["Count"].asInt(), 3);
    EXPECT_TRUE(xml["Flag"].asBool());
    EXPECT_DOUBLE_EQ(xml["List"].asArray()[1].asDouble(), 1.5);

    // The binary form of the same dictionary.
    auto binary = readTextFile(tanu::test::fixturePath("bundle/Info-binary.plist"));
    // Makes sure the fixture really is binary; an XML fixture would pass the comparison below
    // without reaching the binary reader.
    ASSERT_EQ(binary.substr(0, 6), "bplist");
    EXPECT_EQ(parsePropertyList(binary), xml);

    for (std::string bad : {"", "not a plist", "<plist><dict><key>a</key>"})
        EXPECT_THROW(parsePropertyList(bad), PropertyListError) << bad;
}

TEST(Bundle, ReadsInfoDictionaryAndResources)
{
    auto root = tanu::test::makeTempDir("bundle");
    Bundle b(root);
    EXPECT_FALSE(b.infoDictionary());
    EXPECT_FALSE(b.existingResourcesDirectory());
    writeFileAtomically(b.infoPlistPath(), std::string_view(kXml));
    EXPECT_EQ(b.infoString("CFBundleVersion"), "7");
    // Count is an integer, and infoString answers only for strings.
    EXPECT_FALSE(b.infoString("Count"));
    std::filesystem::create_directories(root / "Resources");
    writeFileAtomically(root / "Resources/release-log.jsonl", std::string_view("{}"));
    EXPECT_EQ(b.resourcePath("release-log", "jsonl"), root / "Resources/release-log.jsonl");
    EXPECT_FALSE(b.resourcePath("missing", "json"));
    // Well-formed, but its root is an array. The same object returned a dictionary before, so the
    // file's new content has to count.
    writeFileAtomically(b.infoPlistPath(), std::string_view("<plist><array/></plist>"));
    EXPECT_FALSE(b.infoDictionary());
}

TEST(Bundle, LocatesTheRunningProgram)
{
    auto exe = executablePath();
    EXPECT_TRUE(exe.is_absolute());
    EXPECT_EQ(exe.filename(), "platform_tests");
    EXPECT_EQ(Bundle::main().rootDirectory(), exe.parent_path().parent_path());
}
