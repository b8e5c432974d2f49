#pragma once

#include "support/TestSupport.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tanu::test {

// Writes an executable shell script.
inline std::filesystem::path writeScript(const std::filesystem::path& path, const std::string& body)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
}

// A process whose argv[0] is `name` (bash's exec -a), killed when the object goes.
class NamedProcess {
  public:
    // `command` is what runs under that name (by default a 30-second sleep).
    explicit NamedProcess(const std::string& name, const std::string& command = "sleep 30")
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl("/bin/bash", "bash", "-c", ("exec -a " + name + " " + command).c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Wait until the exec has happened.
        for (int i = 0; i < 200; ++i) {
            std::ifstream cmdline("/proc/" + std::to_string(pid_) + "/cmdline");
            std::string argv0;
            std::getline(cmdline, argv0, '\0');
            if (argv0 == name)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~NamedProcess()
    {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_;
};

// The id of a process that has exited (and been reaped): no process has it now.
inline pid_t exitedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

// Waits until `done` holds or the time is up.
inline bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Points the XDG data folders at a fresh folder, so installed applications are
// exactly the desktop entries written here.
struct DesktopSandbox {
    std::filesystem::path user;
    std::filesystem::path system;
    DesktopSandbox()
    {
        auto root = makeTempDir("desktop");
        user = root / "user";
        system = root / "system";
        std::filesystem::create_directories(user / "applications");
        std::filesystem::create_directories(system / "applications");
        setenv("XDG_DATA_HOME", user.c_str(), 1);
        setenv("XDG_DATA_DIRS", system.c_str(), 1);
    }
    std::filesystem::path install(const std::filesystem::path& dataDir, const std::string& id, const std::string& exec)
    {
        auto path = dataDir / "applications" / (id + ".desktop");
        std::ofstream(path) << "[Desktop Entry]\nType=Application\nName=" << id << "\nExec=" << exec << "\n";
        return path;
    }
};

} // namespace tanu::test
