#pragma once

#include "platform/io/Bytes.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

// Bookmarks that let a program find a file or folder the user chose again at
// its next start. Linux has no sandbox grant to keep: a bookmark holds the
// item's absolute path with its identity (device and inode), so that a file
// replaced at the same path is noticed; the access it gives is whatever the
// file system allows the user.
namespace tanu::platform {

class FileBookmarkError : public std::runtime_error {
  public:
    FileBookmarkError(const std::filesystem::path& path, int errorNumber);
    const std::filesystem::path& path() const { return path_; }
    int errorNumber() const { return errno_; }
    // "The bookmark for “…” could not be made: No such file or directory."
    std::string localizedDescription() const { return what(); }

  private:
    std::filesystem::path path_;
    int errno_;
};

// The bookmark bytes of an existing item (a compact JSON object: path,
// device, inode). Throws FileBookmarkError when the item cannot be examined.
Bytes makeFileBookmark(const std::filesystem::path& path);

struct ResolvedFileBookmark {
    std::filesystem::path path;
    // The item at the path is another one than the bookmark was made for (a
    // file replaced by a save that writes a new file): make a new bookmark.
    bool isStale = false;
};

// The bookmarked item when something exists at its path; none for bytes that
// are not a bookmark or a path where nothing is left.
std::optional<ResolvedFileBookmark> resolveFileBookmark(const Bytes& data);

// Starting access succeeds when the file system lets this user read the item
// (a folder also needs search permission); there is nothing to stop.
bool startAccessingFile(const std::filesystem::path& path);

} // namespace tanu::platform
