#pragma once

#include "kit/Utilities/TanuReleaseLogRecord.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tanu::platform {
class Bundle;
}

namespace tanu::kit {

// Reads a release log (one JSON record per line) newest first: the last line
// of the file comes first. Reading never fails; lines of the wrong shape are
// skipped one by one.
class TanuReleaseLogReader {
  public:
    TanuReleaseLogReader() = delete;

    // With an application name, only the records whose `app` matches it
    // ignoring case (an empty name keeps the records without an application).
    static std::vector<TanuReleaseLogRecord> load(const std::filesystem::path& file,
                                                  const std::optional<std::string>& forApp = std::nullopt);
    // The "release-log.jsonl" resource of the bundle; empty when it has none.
    static std::vector<TanuReleaseLogRecord> loadBundled(const std::optional<std::string>& forApp,
                                                         const platform::Bundle& bundle);
};

} // namespace tanu::kit
