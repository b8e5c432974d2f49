#pragma once

#include "platform/json/Json.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::kit {

// Through which channel the running program was distributed. It decides the
// wording of account messages and whether the views link to the web portal.
class TanuDistributionChannel {
  public:
    enum Value : std::uint8_t { directWeb, appStore, googlePlay };

    constexpr TanuDistributionChannel(Value v) : value_(v) {}
    constexpr Value value() const { return value_; }
    constexpr operator Value() const { return value_; }

    static const std::array<TanuDistributionChannel, 3>& allCases();
    // "direct_web", "app_store", "google_play".
    std::string_view rawValue() const;
    // Exactly one of the three raw values; parse() is the tolerant reading.
    static std::optional<TanuDistributionChannel> fromRawValue(std::string_view text);

    // Trimmed, lower-cased, then matched against the known spellings
    // ("mas", "play", "dmg", ...); none for anything else.
    static std::optional<TanuDistributionChannel> parse(std::string_view text);

    using Environment = std::map<std::string, std::string>;

    // First answer wins: the Info.plist key, a store build, the environment
    // variable, a sandboxed program with a store receipt, else directWeb.
    // Sandboxing and the receipt are looked up when not given.
    static TanuDistributionChannel detect(bool compileTimeAppStore, const std::optional<platform::Json>& infoDictionary,
                                          const Environment& environment, std::optional<bool> hasMASReceipt,
                                          std::optional<bool> isAppSandboxed);

    // The channel in force, worked out anew on every read: the runtime
    // override, else detect() over the main bundle and the process
    // environment. Callable from any thread.
    static TanuDistributionChannel current();
    static void setRuntimeOverride(std::optional<TanuDistributionChannel> channel);

    // Built for a store; never for these programs.
    static constexpr bool compiledForAppStore = false;
    static constexpr const char* infoPlistKey = "TanuDistributionChannel";
    static constexpr const char* environmentKey = "TANU_DISTRIBUTION_CHANNEL";

    bool allowsExternalWebTopUpLinks() const { return value_ != appStore; }
    bool allowsExternalPortalManagementLinks() const { return allowsExternalWebTopUpLinks(); }

    // The process environment as a map.
    static Environment processEnvironment();

  private:
    Value value_;
};

} // namespace tanu::kit
