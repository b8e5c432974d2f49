#pragma once

#include "kit/Utilities/TanuSemVer.h"

#include <optional>
#include <string>

namespace tanu::platform {
class Bundle;
}

namespace tanu::kit {

// A program's marketing version and build number, such as 1.4.2 and 87.
struct TanuAppVersion {
    std::string shortVersion;
    std::string buildNumber;

    friend bool operator==(const TanuAppVersion&, const TanuAppVersion&) = default;

    // CFBundleShortVersionString and CFBundleVersion of the bundle's Info.plist,
    // trimmed; a missing, non-text or blank value gives the fallback. Never fails.
    static TanuAppVersion current(const platform::Bundle& bundle, const std::string& fallbackVersion,
                                  const std::string& fallbackBuild);

    // "v1.4.2"
    std::string tag() const { return "v" + shortVersion; }
    // "v1.4.2 (87)"
    std::string detailedDisplay() const { return "v" + shortVersion + " (" + buildNumber + ")"; }
    // The short version as a three-part version, when it is one.
    std::optional<TanuSemVer> semVer() const { return TanuSemVer::parsing(shortVersion); }
};

} // namespace tanu::kit
