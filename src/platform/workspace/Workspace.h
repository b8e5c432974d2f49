#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tanu::platform {

// Hands files, folders and addresses to the desktop: the file manager through
// the org.freedesktop.FileManager1 D-Bus interface, everything else through
// xdg-open. Nothing here waits for the desktop program to finish.
class Workspace {
  public:
    // The two ways out to the desktop; tests replace them to see the calls made.
    struct Launcher {
        // FileManager1.ShowItems with file:// URIs; false when no file manager answered.
        std::function<bool(const std::vector<std::string>& uris)> showItems;
        // Starts a program (looked up in PATH) without waiting for it; false when it could not start.
        std::function<bool(const std::vector<std::string>& argv)> spawn;
    };

    // The session bus (read from the environment at each call) and a detached process.
    static Launcher systemLauncher();

    explicit Workspace(Launcher launcher = systemLauncher());

    // Opens a file manager window with the file selected; when no file manager
    // takes the request, opens the file's folder instead.
    bool revealFile(const std::filesystem::path& file) const;
    // Opens the folder in the desktop's file manager.
    bool openFolder(const std::filesystem::path& folder) const;
    // Opens an address (https:, mailto:, file:) in the desktop's program for it.
    bool openUrl(const std::string& url) const;

    // file:// URI of an absolute path, with reserved bytes percent-encoded.
    static std::string fileUri(const std::filesystem::path& path);

  private:
    Launcher launcher_;
};

} // namespace tanu::platform
