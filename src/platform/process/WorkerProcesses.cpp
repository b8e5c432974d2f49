#include "platform/process/WorkerProcesses.h"

#include "platform/io/FileIO.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tanu::platform {

namespace {

// What the workers share: the next item to take, and the free places of the
// window of items done ahead.
struct Shared {
    std::atomic<std::uint64_t> next{0};
    sem_t window;
};

// One message of a worker: the item, whether it succeeded, the bytes' length.
struct Header {
    std::uint64_t item;
    std::uint64_t failed;
    std::uint64_t length;
};

bool writeAllTo(int fd, const void* data, std::size_t size)
{
    auto p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

[[noreturn]] void workerMain(Shared& shared, int out, std::size_t count, std::size_t run, std::size_t itemsPerWorker,
                             const std::function<std::function<Bytes(std::size_t)>()>& makeWorker)
{
    // The worker's end: no destructors, no exit handlers of the parent's.
    std::function<Bytes(std::size_t)> work;
    bool usable = true;
    try {
        work = makeWorker();
    } catch (...) {
        usable = false;
    }
    for (std::size_t done = 0;; done += run) {
        // A worker that did its share ends; the parent starts another.
        if (itemsPerWorker > 0 && done >= itemsPerWorker)
            ::_exit(0);
        while (::sem_wait(&shared.window) != 0 && errno == EINTR) {
        }
        const std::uint64_t first = shared.next.fetch_add(run);
        if (first >= count) {
            ::sem_post(&shared.window); // let the others see the end too
            ::_exit(0);
        }
        const std::uint64_t last = std::min<std::uint64_t>(count, first + run);
        for (std::uint64_t item = first; item < last; ++item) {
            Bytes bytes;
            bool failed = !usable;
            if (usable) {
                try {
                    bytes = work(static_cast<std::size_t>(item));
                } catch (...) {
                    failed = true;
                    bytes.clear();
                }
            }
            Header header{item, failed ? 1u : 0u, bytes.size()};
            if (!writeAllTo(out, &header, sizeof header) || !writeAllTo(out, bytes.data(), bytes.size()))
                ::_exit(1);
        }
    }
}

// A worker's pipe as the parent reads it: messages may arrive in pieces.
struct Channel {
    int fd = -1;
    pid_t pid = -1;
    std::vector<std::uint8_t> buffer;
    bool open = true;
};

} // namespace

bool isSingleThreadedProcess()
{
    try {
        std::string status = readTextFile("/proc/self/status");
        auto at = status.find("\nThreads:");
        return at != std::string::npos && std::stoi(status.substr(at + 9)) == 1;
    } catch (const std::exception&) {
        return false;
    }
}

bool runInWorkerProcesses(std::size_t count, int workers, int maxInFlight, std::size_t run, std::size_t itemsPerWorker,
                          const std::function<std::function<Bytes(std::size_t)>()>& makeWorker,
                          const std::function<Bytes(std::size_t)>& redo,
                          const std::function<void(std::size_t, Bytes&&)>& deliver)
{
    if (count == 0)
        return true;
    if (workers < 1 || !isSingleThreadedProcess())
        return false;
    void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    auto* shared = new (memory) Shared;
    // The window counts runs: a worker takes a place before it takes a run,
    // and the place is free again once the run's last item is delivered.
    run = std::max<std::size_t>(1, run);
    const std::size_t runsAhead = std::max<std::size_t>(1, static_cast<std::size_t>(std::max(1, maxInFlight)) / run);
    if (::sem_init(&shared->window, 1, static_cast<unsigned>(runsAhead)) != 0) {
        ::munmap(memory, sizeof(Shared));
        return false;
    }

    std::vector<Channel> channels;
    auto stopAll = [&](bool kill) {
        for (auto& c : channels) {
            if (kill && c.pid > 0)
                ::kill(c.pid, SIGKILL);
            if (c.fd >= 0)
                ::close(c.fd);
            c.fd = -1;
        }
        for (auto& c : channels)
            if (c.pid > 0)
                while (::waitpid(c.pid, nullptr, 0) < 0 && errno == EINTR) {
                }
        channels.clear();
        ::sem_destroy(&shared->window);
        ::munmap(memory, sizeof(Shared));
    };

    // A worker dying on a write to a parent that gave up must not take the
    // parent with it: writes to a closed pipe fail instead.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    struct RestoreSigpipe {
        struct sigaction* previous;
        ~RestoreSigpipe() { ::sigaction(SIGPIPE, previous, nullptr); }
    } restore{&previous};

    // Starts one more worker; false when the system refuses.
    auto start = [&] {
        std::fflush(nullptr);
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        pid_t pid = ::fork();
        if (pid == 0) {
            // A worker whose parent is gone has no one to wait for it.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() == 1)
                ::_exit(1);
            ::close(fds[0]);
            for (auto& c : channels)
                if (c.fd >= 0)
                    ::close(c.fd);
            workerMain(*shared, fds[1], count, run, itemsPerWorker, makeWorker);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            return false;
        }
        Channel channel;
        channel.fd = fds[0];
        channel.pid = pid;
        channels.push_back(std::move(channel));
        return true;
    };
    for (int i = 0; i < workers && start(); ++i) {
    }
    if (channels.empty()) {
        stopAll(true);
        return false;
    }

    try {
        std::map<std::size_t, std::pair<bool, Bytes>> done;
        std::size_t waitingFor = 0;
        bool lost = false;
        std::vector<pollfd> polled;
        while (waitingFor < count) {
            // Deliver what is ready, in order.
            for (auto found = done.find(waitingFor); found != done.end(); found = done.find(waitingFor)) {
                auto [failed, bytes] = std::move(found->second);
                done.erase(found);
                deliver(waitingFor, failed ? redo(waitingFor) : std::move(bytes));
                if (++waitingFor % run == 0)
                    ::sem_post(&shared->window);
            }
            if (waitingFor >= count)
                break;
            polled.clear();
            for (auto& c : channels)
                if (c.open)
                    polled.push_back({c.fd, POLLIN, 0});
            if (polled.empty() || lost) {
                // A worker died (killed by the system, say) with an item it
                // had taken, or every worker ended: the rest is done here.
                for (auto& c : channels)
                    if (c.pid > 0) {
                        ::kill(c.pid, SIGKILL);
                        while (::waitpid(c.pid, nullptr, 0) < 0 && errno == EINTR) {
                        }
                        c.pid = -1;
                    }
                for (; waitingFor < count; ++waitingFor) {
                    auto found = done.find(waitingFor);
                    if (found != done.end() && !found->second.first) {
                        deliver(waitingFor, std::move(found->second.second));
                    } else {
                        deliver(waitingFor, redo(waitingFor));
                    }
                }
                break;
            }
            if (::poll(polled.data(), polled.size(), -1) < 0) {
                if (errno == EINTR)
                    continue;
                throw std::runtime_error("worker processes: poll failed");
            }
            std::size_t retired = 0;
            for (auto& p : polled) {
                if (!(p.revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                for (auto& c : channels) {
                    if (c.fd != p.fd)
                        continue;
                    std::uint8_t chunk[1 << 16];
                    ssize_t n = ::read(c.fd, chunk, sizeof chunk);
                    if (n < 0 && errno == EINTR)
                        break;
                    if (n <= 0) {
                        c.open = false;
                        ::close(c.fd);
                        c.fd = -1;
                        int status = 0;
                        while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
                        }
                        c.pid = -1;
                        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                            lost = true;
                        else if (shared->next.load() < count)
                            ++retired;
                        break;
                    }
                    c.buffer.insert(c.buffer.end(), chunk, chunk + n);
                    // Whole messages out of the buffer.
                    std::size_t used = 0;
                    while (c.buffer.size() - used >= sizeof(Header)) {
                        Header header;
                        std::memcpy(&header, c.buffer.data() + used, sizeof header);
                        if (c.buffer.size() - used - sizeof header < header.length)
                            break;
                        auto begin = c.buffer.begin() + static_cast<std::ptrdiff_t>(used + sizeof header);
                        done[static_cast<std::size_t>(header.item)] = {
                            header.failed != 0, Bytes(begin, begin + static_cast<std::ptrdiff_t>(header.length))};
                        used += sizeof header + header.length;
                    }
                    c.buffer.erase(c.buffer.begin(), c.buffer.begin() + static_cast<std::ptrdiff_t>(used));
                    break;
                }
            }
            // Workers that did their share make way for fresh copies of
            // this process.
            for (; retired > 0 && !lost; --retired)
                start();
        }
    } catch (...) {
        stopAll(true);
        throw;
    }
    stopAll(false);
    return true;
}

} // namespace tanu::platform
