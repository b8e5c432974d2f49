/*
 * Checks how the language picker's state follows the stored language preference. The state takes
 * the preference when it is constructed and again in syncFromDefaults(), not in between. The
 * preference store is shared by the whole process, so each test sets the value it needs before it
 * makes a state.
 */
#include "kit-ui/Localization/TanuLanguagePickerState.h"

#include "kit/Localization/TanuLanguage.h"
#include "platform/prefs/Preferences.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using tanu::kit::TanuLanguage;
using tanu::kit::ui::TanuLanguagePickerState;

TEST(TanuLanguagePickerStateTest, StoredPreferenceDecidesFollowingTheSystem)
{
    // The stored text is compared without regard to case or surrounding white space, and an empty
    // one counts as following the system.
    const struct {
        const char* stored;
        bool follows;
    } cases[] = {
        {"system", true}, {"SYSTEM", true}, {"  System \n", true}, {"", true}, {"de", false}, {"pt-BR", false},
    };
    for (const auto& c : cases) {
        tanu::platform::Preferences::standard().set(TanuLanguage::defaultsKey,
                                                    tanu::platform::Json(std::string(c.stored)));
        TanuLanguagePickerState state;
        EXPECT_EQ(state.isFollowingSystem(), c.follows) << "\"" << c.stored << "\"";
    }
    tanu::platform::Preferences::standard().remove(TanuLanguage::defaultsKey);
    TanuLanguagePickerState missing;
    EXPECT_TRUE(missing.isFollowingSystem());
}

TEST(TanuLanguagePickerStateTest, SyncAnnouncesOnlyARealChange)
{
    TanuLanguage::setFollowSystem();
    TanuLanguagePickerState state;
    QSignalSpy changes(&state, &TanuLanguagePickerState::changed);
    state.syncFromDefaults();
    EXPECT_EQ(changes.count(), 0);
    TanuLanguage::setCurrent(TanuLanguage::de); // elsewhere: the state does not listen
    EXPECT_TRUE(state.isFollowingSystem());
    state.syncFromDefaults();
    EXPECT_FALSE(state.isFollowingSystem());
    EXPECT_EQ(changes.count(), 1);
    state.syncFromDefaults();
    EXPECT_EQ(changes.count(), 1);
    // Puts the shared preference back, so that German does not stay selected for later tests.
    TanuLanguage::setFollowSystem();
}

TEST(TanuLanguagePickerStateTest, UnknownCodesChooseNothing)
{
    TanuLanguage::setFollowSystem();
    TanuLanguagePickerState state;
    QSignalSpy selections(&state, &TanuLanguagePickerState::selected);
    state.choose(QStringLiteral("xx"));
    // Codes are matched exactly: capitals are refused here, although a stored "SYSTEM" is
    // accepted. A refused code neither emits selected nor touches the stored preference.
    state.choose(QStringLiteral("EN"));
    EXPECT_EQ(selections.count(), 0);
    EXPECT_TRUE(state.isFollowingSystem());
    EXPECT_EQ(TanuLanguage::storedPreferenceCode(), "system");
}
