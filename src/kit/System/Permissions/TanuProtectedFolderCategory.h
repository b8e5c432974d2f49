#pragma once

#include <string_view>

namespace tanu::kit {

// The kinds of folder a directory walk treats as private; the volumes are
// for callers to decide, the permission centre never names them.
enum class TanuProtectedFolderCategory {
    desktop,
    documents,
    downloads,
    removableVolume,
    networkVolume,
    libraryAppData,
    photosLibrary,
    mediaLibrary,
};
std::string_view rawValue(TanuProtectedFolderCategory category);

} // namespace tanu::kit
