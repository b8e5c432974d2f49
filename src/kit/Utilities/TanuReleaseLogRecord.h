#pragma once

#include "kit/Localization/TanuLanguage.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tanu::kit {

// One release step of a program's release log (one JSON line of its
// "release-log.jsonl" resource).
struct TanuReleaseLogRecord {
    std::string timestamp;
    std::string app;
    std::string fromVersion = "0.0.0";
    std::string toVersion = "1.0.0";
    std::int64_t fromBuild = 0;
    std::int64_t toBuild = 100;
    std::string bumpKind = "patch"; // free text, not interpreted
    std::string section = "Changed";
    std::string summary;
    std::vector<std::string> details;
    std::map<std::string, std::string> summaryI18n;              // JSON "summary_i18n"
    std::map<std::string, std::vector<std::string>> detailsI18n; // JSON "details_i18n"
    std::string gitCommit;

    friend bool operator==(const TanuReleaseLogRecord&, const TanuReleaseLogRecord&) = default;

    // timestamp-app-toVersion-toBuild
    std::string id() const;
    // The first ten characters of the timestamp (its date part).
    std::string shortDate() const;

    // The summary in the language, else its fallback (pt-PT to pt-BR, zh-Hant
    // to zh-Hans), else English, else `summary`.
    std::string localizedSummary(TanuLanguage language) const;
    // The same order over the detail lines; an empty list does not count.
    std::vector<std::string> localizedDetails(TanuLanguage language) const;

    // All thirteen members, always.
    platform::Json toJson() const;
    // Absent (or null) members take their defaults; a member of another type
    // makes the record undecodable (nothing).
    static std::optional<TanuReleaseLogRecord> fromJson(const platform::Json& json);
};

} // namespace tanu::kit
