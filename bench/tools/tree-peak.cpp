// Peak memory of a command and every process it starts, for the bench table:
//   tree-peak OUTPUT COMMAND [ARGS...]
// runs COMMAND, samples its whole process tree every few milliseconds and
// writes "MAXRSS-KB PSS-KB RSS-KB" to OUTPUT when it ends: the peak resident
// size of the largest single process (what GNU time's %M gives, from the
// kernel's own count), then the highest sum over the tree of the
// proportional set size (shared pages divided among the processes that
// share them, so forked workers are not counted twice) and of the resident
// set size. The single-process peak hides worker processes on either side;
// the tree's sums do not. Exits with COMMAND's status.
//
// Orphaned grandchildren stay in the tree: this process is their subreaper.

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every process's parent, from /proc/PID/stat.
std::map<pid_t, pid_t> parents()
{
    std::map<pid_t, pid_t> out;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return out;
    while (dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        std::ifstream stat(fmt::format("/proc/{}/stat", pid));
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (comm) state ppid …; comm may hold spaces and parentheses.
        auto close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        long parent = 0;
        if (rest >> state >> parent)
            out[static_cast<pid_t>(pid)] = static_cast<pid_t>(parent);
    }
    ::closedir(proc);
    return out;
}

// Pss and Rss of one process in kB (zero when it has gone).
std::pair<long, long> memoryOf(pid_t pid)
{
    std::ifstream rollup(fmt::format("/proc/{}/smaps_rollup", pid));
    long pss = 0, rss = 0;
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind("Pss:", 0) == 0)
            pss = std::strtol(line.c_str() + 4, nullptr, 10);
        else if (line.rfind("Rss:", 0) == 0)
            rss = std::strtol(line.c_str() + 4, nullptr, 10);
    }
    return {pss, rss};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: tree-peak OUTPUT COMMAND [ARGS...]\n", stderr);
        return 2;
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    pid_t child = ::fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        ::execvp(argv[2], argv + 2);
        std::_Exit(127);
    }
    const pid_t self = ::getpid();
    long peakPss = 0, peakRss = 0, maxRss = 0;
    int status = 0;
    for (;;) {
        // The tree: every process whose chain of parents reaches this one.
        auto parent = parents();
        long pss = 0, rss = 0;
        for (const auto& [pid, up] : parent) {
            pid_t at = up;
            for (int depth = 0; depth < 64 && at > 1 && at != self; ++depth) {
                auto found = parent.find(at);
                at = found == parent.end() ? 0 : found->second;
            }
            if (at != self)
                continue;
            auto [p, r] = memoryOf(pid);
            pss += p;
            rss += r;
        }
        peakPss = std::max(peakPss, pss);
        peakRss = std::max(peakRss, rss);
        // Reap every child that ended (orphans come here too); stop when the command has.
        bool ended = false;
        for (;;) {
            int s = 0;
            rusage usage{};
            pid_t done = ::wait4(-1, &s, WNOHANG, &usage);
            if (done <= 0)
                break;
            if (done == child) {
                status = s;
                maxRss = usage.ru_maxrss;
                ended = true;
            }
        }
        if (ended)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Wait for what the command left running, so that it is measured to the end.
    while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out) {
        std::fputs(fmt::format("{} {} {}\n", maxRss, peakPss, peakRss).c_str(), out);
        std::fclose(out);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
