#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tanu::studio {

// The studio's ways out to the desktop and its clock, behind one interface so
// that the tests and the script harness see what was asked and read a fixed time.
class StudioWorkspace {
  public:
    virtual ~StudioWorkspace() = default;
    // Shows the files selected in a file manager window.
    virtual void revealFiles(const std::vector<std::filesystem::path>& files) = 0;
    // The local wall-clock time as "HH:mm:ss".
    virtual std::string localTimeText() = 0;
    virtual std::chrono::system_clock::time_point now() = 0;

    // The desktop's file manager and the system clock.
    static std::unique_ptr<StudioWorkspace> system();
};

// Records reveals and reads a fixed time.
class ScriptedStudioWorkspace : public StudioWorkspace {
  public:
    void revealFiles(const std::vector<std::filesystem::path>& files) override { revealed.push_back(files); }
    std::string localTimeText() override { return timeText; }
    std::chrono::system_clock::time_point now() override { return std::chrono::system_clock::time_point{}; }

    std::vector<std::vector<std::filesystem::path>> revealed;
    std::string timeText = "12:34:56";
};

} // namespace tanu::studio
