#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tanu::platform {
class Bundle;
}

namespace tanu::kit {

// Finds a program by its file name, in this order: the bundle's resources
// ("bin/<name>", then "<name>"), the extra folders, /usr/local/bin, /usr/bin,
// /bin, then every absolute entry of $PATH. The first regular file the user
// may execute wins. Relative $PATH entries (".", "" and the like) are skipped,
// as is a name that is not a plain file name.
class TanuBinaryLocator {
  public:
    TanuBinaryLocator() = delete;

    static std::optional<std::filesystem::path>
    locate(const std::string& name, const platform::Bundle* bundle = nullptr,
           const std::vector<std::filesystem::path>& extraSearchDirectories = {});

    // A regular file (after links) that the current user may execute.
    static bool isExecutableFile(const std::filesystem::path& path);
};

} // namespace tanu::kit
