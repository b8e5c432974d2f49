/*
 * Checks how a distribution channel is read from text, detected from the surroundings of a build,
 * and reported for the running process. Detection gets its inputs as arguments, so those cases
 * leave the process alone. The last test does change the process environment and the runtime
 * override, and it undoes both before it ends.
 */
#include "kit/Cloud/Account/TanuDistributionChannel.h"

#include <cstdlib>
#include <gtest/gtest.h>

using tanu::kit::TanuDistributionChannel;
using tanu::platform::Json;
using Env = TanuDistributionChannel::Environment;

namespace {
// Wraps a value of whatever JSON type under the key that detection reads, so a test can also pass
// a number there.
Json plistWith(Json value)
{
    Json info = Json::object();
    info.set("TanuDistributionChannel", std::move(value));
    return info;
}
} // namespace

TEST(TanuDistributionChannelTest, RawValuesAreExactWhileParseIsTolerant)
{
    ASSERT_EQ(TanuDistributionChannel::allCases().size(), 3u);
    EXPECT_EQ(TanuDistributionChannel::allCases()[1].rawValue(), "app_store");
    EXPECT_EQ(TanuDistributionChannel::fromRawValue("google_play"), TanuDistributionChannel::googlePlay);
    // This alias is refused here but accepted by parse below, which also trims blanks and ignores
    // case.
    EXPECT_EQ(TanuDistributionChannel::fromRawValue("appstore"), std::nullopt);

    struct Case {
        const char* text;
        std::optional<TanuDistributionChannel> expected;
    };
    const Case cases[] = {
        {"appstore", TanuDistributionChannel::appStore},
        {"  App_Store \n", TanuDistributionChannel::appStore},
        {"MAS", TanuDistributionChannel::appStore},
        {"apple", TanuDistributionChannel::appStore},
        {"dmg", TanuDistributionChannel::directWeb},
        {"standalone", TanuDistributionChannel::directWeb},
        {"ANDROID", TanuDistributionChannel::googlePlay},
        {"play", TanuDistributionChannel::googlePlay},
        {"app store", std::nullopt},
        {"", std::nullopt},
        {"steam", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TanuDistributionChannel::parse(c.text), c.expected) << c.text;
}

TEST(TanuDistributionChannelTest, DetectionOrder)
{
    using C = TanuDistributionChannel;
    const std::optional<Json> none;
    EXPECT_EQ(C::detect(false, none, {}, std::nullopt, std::nullopt), C::directWeb);
    // The property list wins, even over a store build.
    EXPECT_EQ(C::detect(true, plistWith(" web "), {}, std::nullopt, std::nullopt), C::directWeb);
    // Without a property list entry, the true first argument decides before the environment's
    // "web" is looked at.
    EXPECT_EQ(C::detect(true, none, {{"TANU_DISTRIBUTION_CHANNEL", "web"}}, std::nullopt, std::nullopt), C::appStore);
    // An unknown name or a non-text value is passed over for the environment.
    EXPECT_EQ(
        C::detect(false, plistWith("sideload"), {{"TANU_DISTRIBUTION_CHANNEL", "ANDROID"}}, std::nullopt, std::nullopt),
        C::googlePlay);
    EXPECT_EQ(C::detect(false, plistWith(3), {{"TANU_DISTRIBUTION_CHANNEL", "mas"}}, std::nullopt, std::nullopt),
              C::appStore);
    // A store install needs both the sandbox and a receipt.
    const Env sandboxed{{"APP_SANDBOX_CONTAINER_ID", ""}};
    // The variable is set to empty text on purpose: its presence marks the sandbox, not its value.
    EXPECT_EQ(C::detect(false, none, sandboxed, true, std::nullopt), C::appStore);
    EXPECT_EQ(C::detect(false, none, sandboxed, false, std::nullopt), C::directWeb);
    // An unknown receipt counts as no receipt.
    EXPECT_EQ(C::detect(false, none, sandboxed, std::nullopt, std::nullopt), C::directWeb);
    EXPECT_EQ(C::detect(false, none, {}, true, std::nullopt), C::directWeb);
    // The last argument can establish the sandbox without the variable, and the receipt is still
    // given.
    EXPECT_EQ(C::detect(false, none, {}, true, true), C::appStore);
}

TEST(TanuDistributionChannelTest, CurrentFollowsOverrideThenEnvironment)
{
    using C = TanuDistributionChannel;
    ::setenv("TANU_DISTRIBUTION_CHANNEL", "app_store", 1);
    EXPECT_EQ(C::current(), C::appStore);
    EXPECT_FALSE(C(C::current()).allowsExternalWebTopUpLinks());
    // The override outranks the environment for the whole process until it is cleared, so it must
    // be reset below.
    C::setRuntimeOverride(C::googlePlay);
    EXPECT_EQ(C::current(), C::googlePlay);
    EXPECT_TRUE(C(C::current()).allowsExternalPortalManagementLinks());
    C::setRuntimeOverride(std::nullopt);
    EXPECT_EQ(C::current(), C::appStore);
    ::unsetenv("TANU_DISTRIBUTION_CHANNEL");
    // The environment is read again on each of these calls; a value kept from the first one would
    // still say appStore.
    EXPECT_EQ(C::current(), C::directWeb);
}
