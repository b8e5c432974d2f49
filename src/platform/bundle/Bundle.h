#pragma once

#include "platform/json/Json.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tanu::platform {

// The real path of the running program (symbolic links resolved).
std::filesystem::path executablePath();

// A program's folder as laid out by the build and the installer:
//   <root>/bin/<program>, <root>/Info.plist, <root>/Resources/...
class Bundle {
  public:
    explicit Bundle(std::filesystem::path root) : root_(std::move(root)) {}

    // The bundle of the running program: two folders above its real path.
    static Bundle main();

    const std::filesystem::path& rootDirectory() const { return root_; }
    std::filesystem::path infoPlistPath() const { return root_ / "Info.plist"; }
    std::filesystem::path resourcesDirectory() const { return root_ / "Resources"; }
    // The resources folder when it exists.
    std::optional<std::filesystem::path> existingResourcesDirectory() const;
    // "<Resources>/<name>.<extension>" when that file exists.
    std::optional<std::filesystem::path> resourcePath(const std::string& name, const std::string& extension) const;

    // The Info.plist top-level dictionary, read anew; none when the file is
    // missing, unreadable, no property list or not a dictionary.
    std::optional<Json> infoDictionary() const;
    // A string value of the Info.plist; none when absent or not a string.
    std::optional<std::string> infoString(const std::string& key) const;

  private:
    std::filesystem::path root_;
};

} // namespace tanu::platform
