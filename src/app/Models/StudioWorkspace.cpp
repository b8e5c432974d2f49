/*
 * Implements the studio's workspace over the desktop and the system clock.
 */
#include "app/Models/StudioWorkspace.h"

#include "platform/workspace/Workspace.h"

#include <fmt/format.h>

#include <ctime>
#include <memory>

namespace tanu::studio {

namespace {

class SystemStudioWorkspace : public StudioWorkspace {
  public:
    void revealFiles(const std::vector<std::filesystem::path>& files) override
    {
        // front() needs at least one element, so an empty list is left alone.
        if (!files.empty())
            workspace_.revealFile(files.front());
    }
    std::string localTimeText() override
    {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        // localtime_r fills the caller's own struct instead of storage shared between threads.
        localtime_r(&t, &local);
        // Padding keeps the width fixed: 9:05:03 becomes 09:05:03.
        return fmt::format("{:02}:{:02}:{:02}", local.tm_hour, local.tm_min, local.tm_sec);
    }
    std::chrono::system_clock::time_point now() override { return std::chrono::system_clock::now(); }

  private:
    platform::Workspace workspace_;
};

} // namespace

std::unique_ptr<StudioWorkspace> StudioWorkspace::system()
{
    return std::make_unique<SystemStudioWorkspace>();
}

} // namespace tanu::studio
