/*
 * Checks how an app version is read from a bundle's Info.plist and how it is shown. Table rows of
 * plist entries are written to a temporary folder, opened as a Bundle and read with given
 * fallbacks. The run folder of the build is then read the same way, and the display forms are
 * checked on values built by hand.
 */
#include "kit/Utilities/TanuAppVersion.h"

#include "platform/bundle/Bundle.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using tanu::kit::TanuAppVersion;
using tanu::kit::TanuSemVer;
using tanu::platform::Bundle;
using namespace tanu::test;

namespace {
// The entries go into the dict as raw XML, so callers must pass well-formed key and value
// elements.
Bundle bundleWith(const std::string& entries)
{
    auto root = makeTempDir("bundle");
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries +
                        "</dict>\n</plist>\n";
    writeFileBytes(root / "Info.plist", std::vector<unsigned char>(plist.begin(), plist.end()));
    return Bundle(root);
}
} // namespace

TEST(TanuAppVersionTest, ReadsTheBundleWithFallbacks)
{
    struct Row {
        std::string entries;
        TanuAppVersion expected;
    };
    // Text is trimmed, so " 2.0.0\n" reads as 2.0.0, and blank text counts as missing. Each key
    // falls back on its own, and number elements are not taken as text.
    const Row rows[] = {
        {"<key>CFBundleShortVersionString</key><string> 2.0.0\n</string>"
         "<key>CFBundleVersion</key><string>15</string>",
         {"2.0.0", "15"}},
        {"<key>CFBundleShortVersionString</key><string>   </string>", {"9.9.9", "1"}},
        {"<key>CFBundleShortVersionString</key><string>1.2.3</string>", {"1.2.3", "1"}},
        {"<key>CFBundleShortVersionString</key><integer>3</integer>"
         "<key>CFBundleVersion</key><real>7</real>",
         {"9.9.9", "1"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TanuAppVersion::current(bundleWith(row.entries), "9.9.9", "1"), row.expected) << row.entries;

    EXPECT_EQ(TanuAppVersion::current(Bundle(makeTempDir("empty")), "1.0.0", "101"), (TanuAppVersion{"1.0.0", "101"}));
    // The run folder the build lays out carries the project's version.
    auto runFolder = TanuAppVersion::current(Bundle(TANU_RUN_DIR), "1.0.0", "101");
    EXPECT_TRUE(runFolder.semVer().has_value()) << runFolder.shortVersion;
    // The fallback 1.0.0 would parse as well, so only this inequality shows that the folder's own
    // values were read.
    EXPECT_NE(runFolder, (TanuAppVersion{"1.0.0", "101"}));
}

TEST(TanuAppVersionTest, DisplayForms)
{
    TanuAppVersion version{"2.0.0", "15"};
    EXPECT_EQ(version.tag(), "v2.0.0");
    EXPECT_EQ(version.detailedDisplay(), "v2.0.0 (15)");
    EXPECT_EQ(version.semVer(), TanuSemVer(2, 0, 0));
    // Two parts are not padded to 2.0.0.
    EXPECT_EQ((TanuAppVersion{"2.0", "1"}).semVer(), std::nullopt);
}
