/*
 * Finds an executable by building an ordered list of candidate paths and returning the first that
 * passes isExecutableFile. The order in which candidates are added is therefore their precedence.
 */
#include "kit/System/Process/TanuBinaryLocator.h"

#include "platform/bundle/Bundle.h"
#include "platform/paths/Paths.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tanu::kit {

bool TanuBinaryLocator::isExecutableFile(const std::filesystem::path& path)
{
    struct stat info {};
    // stat follows links, so a link to a program counts. The regular-file test is needed because
    // access with X_OK also succeeds on a folder the user may search.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::optional<std::filesystem::path>
TanuBinaryLocator::locate(const std::string& name, const platform::Bundle* bundle,
                          const std::vector<std::filesystem::path>& extraSearchDirectories)
{
    // A slash would let the name lead out of the searched folders, as in "../tool", and "." and
    // ".." name folders themselves.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return std::nullopt;
    std::vector<std::filesystem::path> candidates;
    if (bundle)
        if (auto resources = bundle->existingResourcesDirectory()) {
            candidates.push_back(*resources / "bin" / name);
            candidates.push_back(*resources / name);
        }
    for (const auto& folder : extraSearchDirectories)
        candidates.push_back(folder / name);
    for (const char* folder : {"/usr/local/bin", "/usr/bin", "/bin"})
        candidates.push_back(std::filesystem::path(folder) / name);
    // A relative entry would make the result depend on the current folder.
    if (const char* path = std::getenv("PATH"))
        for (const auto& folder : platform::paths::absoluteSearchList(path))
            candidates.push_back(folder / name);
    for (const auto& candidate : candidates)
        if (isExecutableFile(candidate))
            return candidate;
    return std::nullopt;
}

} // namespace tanu::kit
