/*
 * Works out the distribution channel from several hints. current() first looks at a process-wide
 * override under a mutex, and otherwise hands the bundle's dictionary and a fresh copy of the
 * environment to detect(). Text hints go through parse(), and one it does not know falls through
 * to the next source instead of failing.
 */
#include "kit/Cloud/Account/TanuDistributionChannel.h"

#include "kit/Utilities/TanuRawValue.h"

#include "platform/bundle/Bundle.h"
#include "platform/unicode/Unicode.h"

#include <mutex>

extern char** environ;

namespace tanu::kit {

namespace {

// A function-local static is built on first use, so the lock is ready even if another file's
// static initialiser asks for the channel.
std::mutex& overrideLock()
{
    static std::mutex lock;
    return lock;
}

std::optional<TanuDistributionChannel>& runtimeOverride()
{
    static std::optional<TanuDistributionChannel> value;
    return value;
}

} // namespace

const std::array<TanuDistributionChannel, 3>& TanuDistributionChannel::allCases()
{
    static const std::array<TanuDistributionChannel, 3> cases{directWeb, appStore, googlePlay};
    return cases;
}

std::string_view TanuDistributionChannel::rawValue() const
{
    switch (value_) {
    case directWeb:
        return "direct_web";
    case appStore:
        return "app_store";
    case googlePlay:
        return "google_play";
    }
    // Reached only when value_ holds none of the enumerators, for example after a cast from an
    // integer.
    return "direct_web";
}

std::optional<TanuDistributionChannel> TanuDistributionChannel::fromRawValue(std::string_view text)
{
    return caseWithRawValue(allCases(), text);
}

std::optional<TanuDistributionChannel> TanuDistributionChannel::parse(std::string_view text)
{
    // For example " MAS " becomes "mas" and gives appStore.
    auto name = platform::unicode::lowercased(platform::unicode::trimmed(text));
    static const std::pair<const char*, Value> names[] = {
        {"app_store", appStore}, {"appstore", appStore},    {"mas", appStore},           {"ios_app_store", appStore},
        {"apple", appStore},     {"direct_web", directWeb}, {"direct", directWeb},       {"web", directWeb},
        {"dmg", directWeb},      {"standalone", directWeb}, {"google_play", googlePlay}, {"play_store", googlePlay},
        {"play", googlePlay},    {"android", googlePlay},
    };
    for (const auto& [spelling, channel] : names)
        if (name == spelling)
            return TanuDistributionChannel(channel);
    return std::nullopt;
}

TanuDistributionChannel TanuDistributionChannel::detect(bool compileTimeAppStore,
                                                        const std::optional<platform::Json>& infoDictionary,
                                                        const Environment& environment,
                                                        std::optional<bool> hasMASReceipt,
                                                        std::optional<bool> isAppSandboxed)
{
    if (infoDictionary) {
        if (auto text = infoDictionary->stringMember(infoPlistKey))
            if (auto channel = parse(*text))
                return *channel;
    }
    if (compileTimeAppStore)
        return appStore;
    if (auto it = environment.find(environmentKey); it != environment.end())
        if (auto channel = parse(it->second))
            return *channel;
    // The caller's answer wins, even when it is false. Otherwise the mere presence of the variable
    // counts, whatever its value.
    bool sandboxed = isAppSandboxed.value_or(environment.count("APP_SANDBOX_CONTAINER_ID") > 0);
    // No store on this platform hands out a receipt, so without an answer
    // from the caller there is none.
    bool receipt = hasMASReceipt.value_or(false);
    // Both are needed. current() passes no answer for the receipt, so its search goes on to
    // directWeb from here.
    if (sandboxed && receipt)
        return appStore;
    return directWeb;
}

TanuDistributionChannel::Environment TanuDistributionChannel::processEnvironment()
{
    Environment env;
    // environ is a null-terminated array of strings, and the pointer itself can be null too, for
    // instance after clearenv().
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view item(*entry);
        // Splitting at the first "=" keeps later ones in the value: "A=b=c" gives "A" and "b=c".
        auto eq = item.find('=');
        if (eq == std::string_view::npos)
            continue;
        // emplace keeps the first entry when a name occurs twice.
        env.emplace(std::string(item.substr(0, eq)), std::string(item.substr(eq + 1)));
    }
    return env;
}

TanuDistributionChannel TanuDistributionChannel::current()
{
    {
        // The override is tested and copied under one lock, which is released before the slower
        // bundle and environment reads.
        std::lock_guard guard(overrideLock());
        if (runtimeOverride())
            return *runtimeOverride();
    }
    return detect(compiledForAppStore, platform::Bundle::main().infoDictionary(), processEnvironment(), std::nullopt,
                  std::nullopt);
}

void TanuDistributionChannel::setRuntimeOverride(std::optional<TanuDistributionChannel> channel)
{
    // An empty channel removes the override, so current() goes back to detecting.
    std::lock_guard guard(overrideLock());
    runtimeOverride() = channel;
}

} // namespace tanu::kit
