/*
 * Checks that settingText returns a desktop setting only if it holds text, and nullopt for a
 * boolean, an unknown key or an unknown schema.
 */
#include "platform/system/DesktopSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using tanu::platform::desktop::settingText;

// The tests' HOME is fresh: every value is the installed default.
TEST(DesktopSettingsTest, ReadsTextValuesAndNothingElse)
{
    struct Case {
        const char* schema;
        const char* key;
        std::optional<std::string> expected;
    } cases[] = {
        {"org.gnome.desktop.wm.preferences", "action-double-click-titlebar", "toggle-maximize"},
        {"org.gnome.desktop.interface", "enable-animations", std::nullopt}, // a boolean
        {"org.gnome.desktop.wm.preferences", "no-such-key", std::nullopt},
        {"com.tanuforge.no.such.schema", "action-double-click-titlebar", std::nullopt},
    };
    // A plain GSettings read aborts the process on an unknown schema or key; the last two rows
    // expect nullopt instead.
    for (const Case& c : cases)
        EXPECT_EQ(settingText(c.schema, c.key), c.expected) << c.schema << " " << c.key;
}
