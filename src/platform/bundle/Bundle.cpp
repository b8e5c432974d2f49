/*
 * Locates the running program through /proc/self/exe and looks up files below its root folder.
 * Lookups go to the disk on each call and turn failures into an empty optional, and infoString
 * reads the whole property list again for a single key.
 */
#include "platform/bundle/Bundle.h"

#include "platform/bundle/PropertyList.h"

#include <exception>
#include <system_error>

namespace tanu::platform {

std::filesystem::path executablePath()
{
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    // If the path cannot be made canonical, the plain link target is still returned.
    auto canonical = std::filesystem::weakly_canonical(p, ec);
    return ec ? p : canonical;
}

Bundle Bundle::main()
{
    auto exe = executablePath();
    // For example, /opt/app/bin/tool gives the root /opt/app.
    return Bundle(exe.parent_path().parent_path());
}

std::optional<std::filesystem::path> Bundle::existingResourcesDirectory() const
{
    std::error_code ec;
    auto dir = resourcesDirectory();
    if (std::filesystem::is_directory(dir, ec))
        return dir;
    return std::nullopt;
}

std::optional<std::filesystem::path> Bundle::resourcePath(const std::string& name, const std::string& extension) const
{
    // "icon" with "png" gives "icon.png"; an empty extension adds no dot.
    auto p = resourcesDirectory() / (extension.empty() ? name : name + "." + extension);
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec))
        return p;
    return std::nullopt;
}

std::optional<Json> Bundle::infoDictionary() const
{
    try {
        auto root = readPropertyList(infoPlistPath());
        if (!root.isObject())
            return std::nullopt;
        return root;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> Bundle::infoString(const std::string& key) const
{
    auto info = infoDictionary();
    if (!info)
        return std::nullopt;
    if (auto s = info->stringMember(key))
        return *s;
    return std::nullopt;
}

} // namespace tanu::platform
