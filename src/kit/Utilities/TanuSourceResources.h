#pragma once

#include <filesystem>
#include <optional>

namespace tanu::kit {

// The source tree's resources folder, for programs that run from the folder
// they were built in (the tests, the developer build), whose own run folder
// may hold no Resources/. An installed program never looks there: it finds
// its resources in its run folder only (platform::Bundle).
class TanuSourceResources {
  public:
    TanuSourceResources() = delete;

    // For the running program.
    static std::optional<std::filesystem::path> directory();
    // For a program at `executable` (its real path): the source folder when
    // the program lies inside the build folder, else none.
    static std::optional<std::filesystem::path> directoryFor(const std::filesystem::path& executable);
};

} // namespace tanu::kit
