/*
 * Turns a folder category into its text name by using the enum value as a table index, so the
 * table must keep the enum's order and length.
 */
#include "kit/System/Permissions/TanuProtectedFolderCategory.h"

#include <array>

namespace tanu::kit {

std::string_view rawValue(TanuProtectedFolderCategory category)
{
    static constexpr std::array<std::string_view, 8> names{"desktop",         "documents",     "downloads",
                                                           "removableVolume", "networkVolume", "libraryAppData",
                                                           "photosLibrary",   "mediaLibrary"};
    return names[static_cast<std::size_t>(category)];
}

} // namespace tanu::kit
