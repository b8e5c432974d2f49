/*
 * Decides whether a program runs from inside its build folder and, if so, gives the source tree's
 * resources folder. Both folders are fixed at compile time by macros.
 */
#include "kit/Utilities/TanuSourceResources.h"

#include "platform/bundle/Bundle.h"

#ifndef TANU_KIT_SOURCE_RESOURCES
#define TANU_KIT_SOURCE_RESOURCES ""
#endif
#ifndef TANU_KIT_BUILD_DIRECTORY
#define TANU_KIT_BUILD_DIRECTORY ""
#endif

namespace tanu::kit {

namespace fs = std::filesystem;

std::optional<fs::path> TanuSourceResources::directory()
{
    // Worked out at the first call and kept for the life of the process.
    static const std::optional<fs::path> found = directoryFor(platform::executablePath());
    return found;
}

std::optional<fs::path> TanuSourceResources::directoryFor(const fs::path& executable)
{
    const fs::path build = fs::path(TANU_KIT_BUILD_DIRECTORY).lexically_normal();
    if (!*TANU_KIT_SOURCE_RESOURCES || build.empty() || !build.is_absolute())
        return std::nullopt;
    // Inside the build folder: every part of the build folder's path starts
    // the program's path.
    const fs::path program = executable.lexically_normal();
    // Compared part by part and not as text, so that /a/build does not match /a/build2/tool.
    auto part = program.begin();
    for (const auto& wanted : build) {
        if (wanted.empty())
            continue; // a trailing separator
        if (part == program.end() || *part != wanted)
            return std::nullopt;
        ++part;
    }
    // The build folder itself does not count as a program inside it.
    if (part == program.end())
        return std::nullopt;
    return fs::path(TANU_KIT_SOURCE_RESOURCES);
}

} // namespace tanu::kit
