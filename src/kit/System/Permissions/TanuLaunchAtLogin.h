#pragma once

#include <filesystem>
#include <string>

namespace tanu::kit {

// The program's own login item, as the desktop's autostart entry:
// $XDG_CONFIG_HOME/autostart/<id>.desktop (XDG autostart). Enabled means the
// file exists and is neither hidden nor switched off.
class TanuLaunchAtLogin {
  public:
    struct Item {
        std::string id;   // file name without ".desktop", e.g. "com.tanuforge.tanupdf"
        std::string name; // shown by the desktop's startup settings
        std::filesystem::path executable;
    };

    TanuLaunchAtLogin() = delete;

    // The running program: its bundle name (else its file name) and its path.
    static Item currentItem();
    static std::filesystem::path entryPath(const Item& item);

    static bool isEnabled(const Item& item = currentItem());
    // Writes or removes the entry; throws platform::FileError when the disk refuses.
    static void setEnabled(bool enabled, const Item& item = currentItem());

    // An Exec value that runs the path as one argument.
    static std::string execValue(const std::filesystem::path& executable);
};

} // namespace tanu::kit
