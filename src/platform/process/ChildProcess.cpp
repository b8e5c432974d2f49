/*
 * Runs a program as a child in its own process group and passes on its output until it ends. The
 * start forks, then waits on a report pipe, so a failed launch is thrown there rather than seen
 * later as an exit. Waiting is one poll loop over both output pipes, the child's pidfd and an
 * eventfd through which another thread asks for a stop; that loop alone sends the stop's signals.
 * The child is reaped only after the loop, which keeps its process and group ids valid for
 * signalling until then, and the mutex guards the stop and reaped flags shared with the stop
 * request.
 */
#include "platform/process/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tanu::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Through syscall(): the C library's header of these lacks C linkage for C++.
int openPidfd(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

void signalPidfd(int pidfd, int signal)
{
    ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0);
}

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Closes both ends of a pipe on every exit path of start().
struct PipePair {
    int fds[2] = {-1, -1};
    ~PipePair()
    {
        closeFd(fds[0]);
        closeFd(fds[1]);
    }
    // Hands one end to the caller: the -1 left behind keeps the destructor from closing it.
    int release(int index)
    {
        int fd = fds[index];
        fds[index] = -1;
        return fd;
    }
};

void openPipe(PipePair& pair, const std::string& program)
{
    if (::pipe2(pair.fds, O_CLOEXEC) != 0) {
        // Saved first, since formatting the message may change errno.
        int error = errno;
        throw ProcessLaunchError(fmt::format("Could not start {}: {}", program, std::strerror(error)), error);
    }
}

// Runs in the forked child: only async-signal-safe calls from here on.
[[noreturn]] void execChild(const char* file, char* const* argv, char* const* envp, const char* directory, int input,
                            int output, int error, int report)
{
    // A blocked signal mask and ignored signals survive execve, so both are reset, or the program
    // would start deaf to signals such as SIGTERM. The calls for SIGKILL and SIGSTOP fail
    // harmlessly.
    sigset_t all;
    sigemptyset(&all);
    sigprocmask(SIG_SETMASK, &all, nullptr);
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &dfl, nullptr);
    setpgid(0, 0);
    if (dup2(input, 0) < 0 || dup2(output, 1) < 0 || dup2(error, 2) < 0)
        goto failed;
    // Comes before execve, so a relative program path is resolved from the new directory.
    if (directory && chdir(directory) != 0)
        goto failed;
    execve(file, argv, envp);
failed:
    int number = errno;
    ssize_t ignored = write(report, &number, sizeof number);
    (void)ignored;
    // Not exit(), which would run the parent's exit handlers and flush its copied stdio buffers a
    // second time.
    _exit(127);
}

// Reads until the pipe is empty (false) or has ended or failed (true, with `fd` closed and set to
// -1, which tells wait() to stop polling it). The descriptor must be non-blocking, or the last
// read would hang. Without a handler the data is still read and dropped, so the child never stalls
// on a full pipe.
bool drainInto(int& fd, ChildProcess::Stream stream, const ChildProcess::DataHandler& onData)
{
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            if (onData)
                onData(stream, std::string_view(buffer, static_cast<std::size_t>(n)));
            continue;
        }
        if (n == 0) {
            closeFd(fd);
            return true;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return false;
        closeFd(fd);
        return true;
    }
}

} // namespace

std::shared_ptr<ChildProcess> ChildProcess::start(const ChildProcessSpec& spec)
{
    const std::string program = spec.executable.string();
    // All strings are in place before pointers to them are taken, as a growing vector would move
    // them. This is done before the fork because the child may not allocate.
    std::vector<std::string> argvStrings;
    argvStrings.push_back(program);
    argvStrings.insert(argvStrings.end(), spec.arguments.begin(), spec.arguments.end());
    std::vector<char*> argv;
    for (auto& arg : argvStrings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    std::vector<char*> envp;
    // An environment that is set but empty gives the child no variables; one that is not set gives
    // it the parent's.
    if (spec.environment) {
        envStrings = *spec.environment;
        for (auto& entry : envStrings)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
    }
    const std::string directory = spec.workingDirectory ? spec.workingDirectory->string() : std::string();

    PipePair out, err, report;
    openPipe(out, program);
    openPipe(err, program);
    openPipe(report, program);
    int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (input < 0) {
        int error = errno;
        throw ProcessLaunchError(fmt::format("Could not start {}: {}", program, std::strerror(error)), error);
    }
    std::shared_ptr<ChildProcess> child(new ChildProcess());
    child->wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    pid_t pid = ::fork();
    if (pid == 0)
        execChild(program.c_str(), argv.data(), spec.environment ? envp.data() : environ,
                  spec.workingDirectory ? directory.c_str() : nullptr, input, out.fds[1], err.fds[1], report.fds[1]);
    // Saved before close() can overwrite it.
    int forkError = errno;
    ::close(input);
    if (pid < 0)
        throw ProcessLaunchError(fmt::format("Could not start {}: {}", program, std::strerror(forkError)), forkError);
    // The parent sets the group too, so it exists before anyone signals it.
    ::setpgid(pid, pid);
    child->pid_ = pid;
    // Until the child is reaped its id cannot be reused, so this pidfd names it.
    child->pidfd_ = openPidfd(pid);
    // The parent's write ends must go before the reads below: while one is open its pipe never
    // reports an end, and the read of the report would block forever.
    closeFd(out.fds[1]);
    closeFd(err.fds[1]);
    closeFd(report.fds[1]);

    int number = 0;
    ssize_t n;
    do
        n = ::read(report.fds[0], &number, sizeof number);
    while (n < 0 && errno == EINTR);
    // A successful execve closes the child's report end, so the read gives 0 bytes. A whole int is
    // the errno of the step that failed, and that child is reaped here.
    if (n == static_cast<ssize_t>(sizeof number)) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Keeps the destructor from signalling an id that may by now belong to another process.
        child->reaped_ = true;
        throw ProcessLaunchError(fmt::format("Could not start {}: {}", program, std::strerror(number)), number);
    }
    child->outFd_ = out.release(0);
    child->errFd_ = err.release(0);
    ::fcntl(child->outFd_, F_SETFL, ::fcntl(child->outFd_, F_GETFL) | O_NONBLOCK);
    ::fcntl(child->errFd_, F_SETFL, ::fcntl(child->errFd_, F_GETFL) | O_NONBLOCK);
    return child;
}

ChildProcess::~ChildProcess()
{
    // Reached with a child that wait() has not reaped: its group is killed and the child
    // collected, so no zombie is left.
    if (!reaped_ && pid_ > 0) {
        ::kill(-pid_, SIGKILL);
        if (pidfd_ >= 0)
            signalPidfd(pidfd_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    closeFd(outFd_);
    closeFd(errFd_);
    closeFd(pidfd_);
    closeFd(wakeFd_);
}

// Sends no signal itself. A request made before wait() is kept, since both the flag and the
// eventfd's count last until its first pass.
void ChildProcess::requestStop()
{
    std::lock_guard lock(mutex_);
    if (reaped_ || stopRequested_)
        return;
    stopRequested_ = true;
    if (wakeFd_ >= 0) {
        std::uint64_t one = 1;
        ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
        (void)ignored;
    }
}

ChildProcessExit ChildProcess::wait(const DataHandler& onData, const ChildProcessLimits& limits)
{
    ChildProcessExit result;
    bool exited = false;
    bool termSent = false;
    bool killSent = false;
    Clock::time_point termTime{};
    Clock::time_point exitTime{};

    auto signalGroup = [this](int signal) {
        // The child is not reaped yet, so its id and its group id are still ours.
        ::kill(-pid_, signal);
        // Also reaches a child that has moved to another process group, which the group signal
        // misses.
        if (pidfd_ >= 0)
            signalPidfd(pidfd_, signal);
    };

    for (;;) {
        // Rebuilt on each pass because pipes close along the way; an index of -1 marks a
        // descriptor that is not polled.
        pollfd fds[4];
        nfds_t count = 0;
        int outIndex = -1, errIndex = -1, pidIndex = -1, wakeIndex = -1;
        if (outFd_ >= 0) {
            outIndex = static_cast<int>(count);
            fds[count++] = {outFd_, POLLIN, 0};
        }
        if (errFd_ >= 0) {
            errIndex = static_cast<int>(count);
            fds[count++] = {errFd_, POLLIN, 0};
        }
        // Left out once the exit is seen: a pidfd stays readable from then on, and poll would
        // return at once on every pass.
        if (!exited && pidfd_ >= 0) {
            pidIndex = static_cast<int>(count);
            fds[count++] = {pidfd_, POLLIN, 0};
        }
        if (wakeFd_ >= 0) {
            wakeIndex = static_cast<int>(count);
            fds[count++] = {wakeFd_, POLLIN, 0};
        }

        int timeout = -1;
        auto now = Clock::now();
        // Keeps the earliest deadline, -1 meaning none. Rounding up avoids spinning just before
        // it: with 0.4 ms left poll waits 1 ms, not 0. A deadline already past gives 0.
        auto until = [&](Clock::time_point deadline) {
            auto ms = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
            int value = ms < 0 ? 0 : static_cast<int>(std::min<long long>(ms, 1 << 30));
            timeout = timeout < 0 ? value : std::min(timeout, value);
        };
        if (termSent && !killSent && !exited)
            until(termTime + limits.terminationGrace);
        if (exited)
            until(exitTime + limits.drainLimit);
        if (pidfd_ < 0 && !exited)
            timeout = timeout < 0 ? 50 : std::min(timeout, 50); // no pidfd: poll the child's state

        int ready = ::poll(fds, count, timeout);
        if (ready < 0 && errno != EINTR)
            break;
        now = Clock::now();

        // POLLHUP counts too: a pipe whose writers are gone and whose buffer is empty may report
        // nothing else, and only a read finds its end.
        if (outIndex >= 0 && (fds[outIndex].revents & (POLLIN | POLLHUP | POLLERR)))
            drainInto(outFd_, Stream::out, onData);
        if (errIndex >= 0 && (fds[errIndex].revents & (POLLIN | POLLHUP | POLLERR)))
            drainInto(errFd_, Stream::err, onData);
        if (!exited) {
            if (pidIndex >= 0 && (fds[pidIndex].revents & POLLIN)) {
                exited = true;
            } else if (pidfd_ < 0) {
                // WNOWAIT leaves the child unreaped, so its id stays valid. With WNOHANG the call
                // also succeeds when nothing has exited, which the zeroed si_pid shows.
                siginfo_t info = {};
                if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                    info.si_pid == pid_)
                    exited = true;
            }
            if (exited)
                exitTime = now;
        }
        if (wakeIndex >= 0 && (fds[wakeIndex].revents & POLLIN)) {
            // Resets the eventfd's count, which would otherwise wake every later poll.
            std::uint64_t value = 0;
            ssize_t ignored = ::read(wakeFd_, &value, sizeof value);
            (void)ignored;
        }
        bool stop;
        {
            std::lock_guard lock(mutex_);
            stop = stopRequested_;
        }
        // The exit is checked earlier in the pass, so a child already seen to have ended is not
        // reported as stopped by request.
        if (stop && !termSent && !exited) {
            signalGroup(SIGTERM);
            termSent = true;
            termTime = now;
            result.stoppedByRequest = true;
        }
        // With a grace of 3 s and SIGTERM sent at 10 s, SIGKILL follows on the first pass at or
        // after 13 s.
        if (termSent && !killSent && !exited && now >= termTime + limits.terminationGrace) {
            signalGroup(SIGKILL);
            killSent = true;
        }
        if (exited && outFd_ < 0 && errFd_ < 0)
            break;
        if (exited && now >= exitTime + limits.drainLimit) {
            // Descendants still hold the pipes: end the group and keep what is buffered.
            signalGroup(SIGKILL);
            if (outFd_ >= 0)
                drainInto(outFd_, Stream::out, onData);
            if (errFd_ >= 0)
                drainInto(errFd_, Stream::err, onData);
            closeFd(outFd_);
            closeFd(errFd_);
            break;
        }
    }

    siginfo_t info = {};
    int rc;
    do
        rc = ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED);
    while (rc < 0 && errno == EINTR);
    {
        std::lock_guard lock(mutex_);
        reaped_ = true;
    }
    if (rc == 0) {
        // The code is the exit status or, with `signalled` set, the signal's number: exit(3) gives
        // 3, death by SIGKILL gives 9.
        if (info.si_code == CLD_EXITED) {
            result.code = info.si_status;
        } else {
            result.signalled = true;
            result.code = info.si_status;
        }
    }
    return result;
}

} // namespace tanu::platform
