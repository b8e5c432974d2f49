/*
 * Passes commands between the suite's applications through a mailbox folder: the sender writes one
 * file per command and posts a session-bus notification, and the receiver claims, removes and
 * checks the file. The file has to exist before the notification or the launch, because neither of
 * these carries the command itself. execute and send choose the route: window kinds use the
 * mailbox and may start the target, while headless kinds try the command-line tool first and use
 * the mailbox only when the target is running. For the receiver, startListening leads both the
 * notification and a one-time start-up check to deliverPending, which hands the fresh commands to
 * the handler.
 */
#include "kit/System/Suite/TanuSuiteCommandBus.h"

#include "kit/Localization/TanuText.h"
#include "kit/System/Suite/TanuSuiteCLIBridge.h"
#include "kit/System/Suite/TanuSuiteTelemetryBus.h"
#include "kit/Utilities/TanuAppLogger.h"
#include "kit/Utilities/TanuMainExecutor.h"
#include "platform/io/FileIO.h"
#include "platform/notify/SessionBus.h"
#include "platform/workspace/DesktopApplications.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <fmt/format.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tanu::kit {

namespace fs = std::filesystem;

namespace {

// Upper bound for a command file, inclusive: 65536 bytes are still read, 65537 are refused.
constexpr std::size_t maxEnvelopeBytes = 64 * 1024;
// Seconds a command may differ from the receiver's clock, in either direction, before a listener
// drops it as stale.
constexpr double listenerMaxAge = 25;

void logMailbox(TanuSuiteApp app, const std::string& message)
{
    TanuAppLogger::shared(std::string(app.rawValue())).warn(message, "suite.commands");
}

// Creates the folder and its missing parents, each private to the user.
bool makePrivateDirectories(const fs::path& folder)
{
    std::error_code error;
    if (fs::is_directory(folder, error))
        return true;
    // Parents come first: for /a/b/c with only /a present, the call for c makes b and then c. The
    // comparison with the parent ends the recursion at the root, whose parent path is the root
    // itself.
    if (folder.has_parent_path() && folder.parent_path() != folder && !makePrivateDirectories(folder.parent_path()))
        return false;
    // EEXIST means something took the name after the check above, perhaps another process making
    // the same folder; the second is_directory accepts it only if it really is a folder.
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
        return fs::is_directory(folder, error);
    return false;
}

// Reads a command file without following links, refusing anything that is
// not a small regular file.
std::optional<std::string> readCommandFile(const fs::path& path)
{
    // O_NONBLOCK keeps the open from waiting for a writer when the name belongs to a FIFO; the
    // S_ISREG test below then refuses it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<std::string> text;
    // The test uses the open descriptor, not the path, so the file that was checked is the same
    // one that is read.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::size_t>(info.st_size) <= maxEnvelopeBytes) {
        std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            // A signal may interrupt the read before any byte arrives; that is retried, while end
            // of file or another error ends the loop.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        // Cuts off the zero bytes left over when the file ended before the size fstat reported.
        bytes.resize(done);
        text = std::move(bytes);
    }
    ::close(fd);
    return text;
}

// Outcome of check. For otherTarget and stale the envelope is filled in, so the caller may name
// its target or kind; for undecodable only the reason is set.
enum class Verdict { accepted, undecodable, otherTarget, stale };

Verdict check(const std::string& text, TanuSuiteApp app, std::chrono::system_clock::time_point now,
              double maxAgeSeconds, std::optional<TanuSuiteCommandEnvelope>& envelope, std::string& reason)
{
    try {
        envelope = TanuSuiteCommandEnvelope::decode(text);
    } catch (const std::exception& error) {
        reason = error.what();
        return Verdict::undecodable;
    }
    if (envelope->targetApp != app)
        return Verdict::otherTarget;
    double age = std::chrono::duration<double>(now - envelope->timestamp).count();
    // The absolute value also refuses timestamps from the future: with a limit of 25, one 30
    // seconds ahead gives an age of -30 and is stale. NaN needs its own test, because a comparison
    // with it is false and would let any age through.
    if (std::isnan(maxAgeSeconds) || std::fabs(age) > maxAgeSeconds)
        return Verdict::stale;
    return Verdict::accepted;
}

} // namespace

// A candidate file with the modification time it had during the listing, kept so that sorting
// doesn't ask the file system again.
struct TanuSuiteCommandBus::Pending {
    fs::path path;
    fs::file_time_type modified;
};

TanuSuiteCommandBus::TanuSuiteCommandBus(const std::optional<fs::path>& baseDirectory)
    : commandsDirectory_(baseDirectory ? *baseDirectory / "Commands" : defaultCommandsDirectory())
{
}

TanuSuiteCommandBus& TanuSuiteCommandBus::shared()
{
    static TanuSuiteCommandBus bus;
    return bus;
}

// The folder depends on nothing a session sets for some of its programs and
// not for others (a service or an ssh login has no runtime folder): sender and
// receiver of one user always meet in the same place.
fs::path TanuSuiteCommandBus::defaultCommandsDirectory()
{
    return TanuSuiteTelemetryBus::defaultDirectory() / "Commands";
}

// Sender and listener both take the name from here; they meet only while it is the same on both
// sides.
std::string TanuSuiteCommandBus::notificationName(TanuSuiteApp app)
{
    return "com.tanuforge.suite.command." + app.lowercasedRawValue();
}

// Writes the command as a file of its own, named after the envelope's id, so waiting commands
// don't overwrite each other. Returns false when the folder can't be made or when encoding or
// writing throws; it posts no notification, which is left to the caller.
bool TanuSuiteCommandBus::enqueue(const TanuSuiteCommandEnvelope& envelope) const
{
    if (!makePrivateDirectories(commandsDirectory_))
        return false;
    try {
        const std::string text = envelope.encoded();
        // The name has to keep the form that pendingFiles looks for: lower-cased target, "-cmd-",
        // id, ".json".
        const fs::path file = commandsDirectory_ /
                              (envelope.targetApp.lowercasedRawValue() + "-cmd-" + envelope.id.uuidString() + ".json");
        platform::AtomicWriteOptions options;
        options.mode = 0600;
        platform::writeFileAtomically(file, text, options);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Lists the application's waiting files, oldest first, judged by name alone. A folder that can't
// be opened gives an empty list. Claimed files don't end in ".json", so they are not listed again.
std::vector<TanuSuiteCommandBus::Pending> TanuSuiteCommandBus::pendingFiles(TanuSuiteApp app) const
{
    const std::string stem = app.lowercasedRawValue() + "-cmd";
    std::vector<Pending> files;
    std::error_code error;
    for (fs::directory_iterator it(commandsDirectory_, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        bool single = name == stem + ".json";
        // The 6 stands for "-" plus ".json", so at least one character must lie between them: with
        // a stem of 12 characters the shortest match has 19.
        bool own = name.size() > stem.size() + 6 && name.compare(0, stem.size() + 1, stem + "-") == 0 &&
                   name.compare(name.size() - 5, 5, ".json") == 0;
        if (!single && !own)
            continue;
        // A separate error code, so that a file vanishing during the listing doesn't end the loop.
        // Its time is then the smallest possible value and it sorts first.
        std::error_code timeError;
        auto modified = it->last_write_time(timeError);
        files.push_back({it->path(), modified});
    }
    // The path breaks ties, which gives files with equal times a fixed order.
    std::sort(files.begin(), files.end(), [](const Pending& a, const Pending& b) {
        return a.modified != b.modified ? a.modified < b.modified : a.path < b.path;
    });
    return files;
}

// Returns the oldest acceptable command and leaves every file in place; files that fail the check
// are passed over without a log entry. Another process may still take the command before it is
// consumed.
std::optional<TanuSuiteCommandEnvelope>
TanuSuiteCommandBus::peekPendingCommand(TanuSuiteApp app, std::chrono::system_clock::time_point now,
                                        double maxAgeSeconds) const
{
    for (const auto& file : pendingFiles(app)) {
        auto text = readCommandFile(file.path);
        if (!text)
            continue;
        std::optional<TanuSuiteCommandEnvelope> envelope;
        std::string reason;
        if (check(*text, app, now, maxAgeSeconds, envelope, reason) == Verdict::accepted)
            return envelope;
    }
    return std::nullopt;
}

// Takes the oldest acceptable command out of the mailbox. Files claimed on the way that fail the
// check are removed and logged, and later files stay for the next call, so a caller that wants
// them all repeats until it gets none.
std::optional<TanuSuiteCommandEnvelope>
TanuSuiteCommandBus::consumePendingCommand(TanuSuiteApp app, std::chrono::system_clock::time_point now,
                                           double maxAgeSeconds) const
{
    for (const auto& file : pendingFiles(app)) {
        // Claim first: the file is ours once renamed, and nobody can swap it
        // for another between our read and our removal.
        const fs::path claimed = commandsDirectory_ / (".claimed-" + platform::Uuid::random().uuidString());
        // Of several consumers only one rename of a given file succeeds; the others fail here and
        // go on to their next file. This is what keeps a command from being delivered twice.
        if (::rename(file.path.c_str(), claimed.c_str()) != 0)
            continue;
        auto text = readCommandFile(claimed);
        ::unlink(claimed.c_str());
        const std::string name = file.path.filename().string();
        if (!text) {
            logMailbox(app, "Dropped unreadable command file " + name + ".");
            continue;
        }
        std::optional<TanuSuiteCommandEnvelope> envelope;
        std::string reason;
        switch (check(*text, app, now, maxAgeSeconds, envelope, reason)) {
        case Verdict::accepted:
            return envelope;
        case Verdict::undecodable:
            logMailbox(app, "Dropped command file " + name + " that is not a command envelope: " + reason);
            break;
        case Verdict::otherTarget:
            logMailbox(app, "Dropped command file " + name + " addressed to " +
                                std::string(envelope->targetApp.rawValue()) + ".");
            break;
        case Verdict::stale:
            logMailbox(app, "Dropped stale command " + std::string(envelope->kind.rawValue()) + " (" + name + ").");
            break;
        }
    }
    return std::nullopt;
}

namespace {

// What a listener shares with its bus callback, its start-up thread and the tasks it posts. Each
// holds a shared pointer, since a queued task may outlive the listener; the bus is a copy, so the
// original need not live on.
struct ListenerState {
    ListenerState(TanuSuiteCommandBus bus, TanuSuiteApp app,
                  std::function<void(const TanuSuiteCommandEnvelope&)> handler)
        : bus(std::move(bus)), app(app), handler(std::move(handler))
    {
    }
    TanuSuiteCommandBus bus;
    TanuSuiteApp app;
    std::function<void(const TanuSuiteCommandEnvelope&)> handler;
    std::atomic<bool> alive{true};
    std::mutex mutex;
    std::condition_variable wake;
};

// Takes every fresh command waiting for the application, each handed to the
// handler in a main-thread task of its own.
void deliverPending(const std::shared_ptr<ListenerState>& state)
{
    TanuMainExecutor::post([state] {
        while (state->alive) {
            auto envelope =
                state->bus.consumePendingCommand(state->app, std::chrono::system_clock::now(), listenerMaxAge);
            if (!envelope)
                break;
            // alive is tested again inside the task, because the listener may be destroyed between
            // the posting and the run.
            TanuMainExecutor::post([state, envelope = *envelope] {
                if (state->alive)
                    state->handler(envelope);
            });
        }
    });
}

// Handle whose lifetime is the listening period. Destroying it clears alive first, so tasks
// already queued skip the handler, then drops the observer and waits for the start-up thread.
class Listener final : public TanuSuiteCommandBus::Observation {
  public:
    explicit Listener(std::shared_ptr<ListenerState> state) : state_(std::move(state)) {}
    ~Listener() override
    {
        state_->alive = false;
        observer_.reset();
        {
            // alive changes without the mutex, so the thread could have tested it and not yet be
            // waiting. Taking the lock once rules that out; otherwise the notify could be lost and
            // the join would last for the rest of the 350 ms.
            std::lock_guard lock(state_->mutex);
        }
        state_->wake.notify_all();
        // Not joinable when the listener is destroyed before its thread was started, for example
        // because observe threw.
        if (startupCheck_.joinable())
            startupCheck_.join();
    }
    std::shared_ptr<ListenerState> state_;
    std::unique_ptr<platform::SessionBus::Observer> observer_;
    std::thread startupCheck_;
};

class DataChangedObservation final : public TanuSuiteCommandBus::Observation {
  public:
    std::unique_ptr<platform::SessionBus::Observer> observer;
    // Held apart from the object, because a task already posted reads it after the observation may
    // be gone.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    ~DataChangedObservation() override
    {
        *alive = false;
        observer.reset();
    }
};

} // namespace

std::unique_ptr<TanuSuiteCommandBus::Observation>
TanuSuiteCommandBus::startListening(TanuSuiteApp app,
                                    std::function<void(const TanuSuiteCommandEnvelope&)> handler) const
{
    auto state = std::make_shared<ListenerState>(*this, app, std::move(handler));
    auto listener = std::make_unique<Listener>(state);
    // Registered before the start-up check begins, so no gap lies between the two. Both may find
    // the same file, but the claim by rename gives it to one of them.
    listener->observer_ = platform::SessionBus::observe(notificationName(app), [state] {
        if (state->alive)
            deliverPending(state);
    });
    // Commands written before the application ran (a start by the launch
    // route posts no notification).
    listener->startupCheck_ = std::thread([state] {
        {
            std::unique_lock lock(state->mutex);
            // Waits 350 ms unless the listener is destroyed first; the predicate also sends
            // spurious wake-ups back to waiting.
            state->wake.wait_for(lock, std::chrono::milliseconds(350), [&] { return !state->alive; });
        }
        if (state->alive)
            deliverPending(state);
    });
    return listener;
}

std::unique_ptr<TanuSuiteCommandBus::Observation> TanuSuiteCommandBus::observeDataChanged(TanuSuiteApp app,
                                                                                          std::function<void()> handler)
{
    auto observation = std::make_unique<DataChangedObservation>();
    auto alive = observation->alive;
    // One handler object for the callback and its tasks, which copy only the pointer.
    auto shared = std::make_shared<std::function<void()>>(std::move(handler));
    observation->observer =
        platform::SessionBus::observe(TanuSuiteCLIBridge::dataChangedNotificationName(app), [alive, shared] {
            TanuMainExecutor::post([alive, shared] {
                if (*alive)
                    (*shared)();
            });
        });
    return observation;
}

namespace {

TanuSuiteCommandResult invalidPID()
{
    return {false,
            2,
            "",
            "Invalid target PID.",
            TanuSuiteCommandTransport::unavailable(),
            tanuText("Invalid target process ID.", "Geçersiz hedef süreç kimliği.")};
}

TanuSuiteCommandResult windowKindUnavailable(const std::string& app)
{
    return {false,
            1,
            "",
            app + " is not installed or unavailable.",
            TanuSuiteCommandTransport::unavailable(),
            tanuText(app + " is not installed.", app + " kurulu değil.")};
}

TanuSuiteCommandResult windowKindDelivered(const std::string& app, const std::string& kind,
                                           TanuSuiteCommandTransport transport)
{
    return {true,
            0,
            "",
            "",
            std::move(transport),
            tanuText("Dispatched " + kind + " to " + app + ".", app + " uygulamasına iletildi.")};
}

} // namespace

// Mailbox route for kinds that need the application itself. Each path returns a result, and
// execute and send rely on this by dereferencing it without a test. Success means the command was
// handed over, not that the target has carried it out.
std::optional<TanuSuiteCommandResult> TanuSuiteCommandBus::deliverToWindowKind(const TanuSuiteCommandEnvelope& envelope,
                                                                               bool launchIfNeeded,
                                                                               bool bringToFront) const
{
    const TanuSuiteApp target = envelope.targetApp;
    const std::string app(target.rawValue());
    const std::string kind(envelope.kind.rawValue());
    // Only openUI kinds may come to the front; for other kinds bringToFront is ignored.
    const bool front = envelope.kind.executionStyle() == TanuSuiteCommandExecutionStyle::openUI ? bringToFront : false;
    if (target.isRunning()) {
        if (!enqueue(envelope))
            return windowKindUnavailable(app);
        platform::SessionBus::post(notificationName(target));
        if (front)
            target.launch();
        return windowKindDelivered(app, kind, TanuSuiteCommandTransport::liveDaemonSilentIPC());
    }
    // Tested before the file is written, so a target that may not or can't be started gets no
    // command left in its mailbox.
    if (!launchIfNeeded || !target.isInstalled())
        return windowKindUnavailable(app);
    if (!enqueue(envelope))
        return windowKindUnavailable(app);
    auto entry = target.installedURL();
    // The started application finds the waiting file at its start-up check.
    if (!entry || !platform::desktop::launchDesktopEntry(*entry))
        return windowKindUnavailable(app);
    return windowKindDelivered(app, kind, TanuSuiteCommandTransport::guiLaunch());
}

// Runs a command and reports the outcome. launchIfNeeded and bringToFront matter only for window
// kinds; a headless command never starts the application.
TanuSuiteCommandResult
TanuSuiteCommandBus::execute(TanuSuiteCommandKind kind, TanuSuiteApp from, TanuSuiteApp to,
                             std::optional<std::int32_t> targetPID, std::optional<std::string> targetName,
                             std::optional<std::string> payload, bool launchIfNeeded, bool bringToFront,
                             const std::vector<fs::path>& extraCLISearchDirectories, double timeoutSeconds) const
{
    // An absent PID is fine, but 1, 0 and negative values are refused: on POSIX systems 1 is the
    // init process, and kill takes 0 and negative numbers as process groups or broadcasts.
    if (targetPID && *targetPID <= 1)
        return invalidPID();
    const auto envelope =
        TanuSuiteCommandEnvelope::make(kind, from, to, targetPID, std::move(targetName), std::move(payload));
    if (!kind.isHeadlessFeature())
        return *deliverToWindowKind(envelope, launchIfNeeded, bringToFront);

    // Whatever the tool returns is final, even a failure; the mailbox is tried only when there is
    // no command-line form or no tool.
    if (auto result = TanuSuiteCLIBridge::runCLI(envelope, extraCLISearchDirectories, timeoutSeconds))
        return *result;
    const std::string app(to.rawValue());
    if (to.isRunning()) {
        if (!enqueue(envelope))
            return {false,
                    1,
                    "",
                    "Failed to enqueue silent IPC command.",
                    TanuSuiteCommandTransport::liveDaemonSilentIPC(),
                    tanuText("Failed to send command to " + app + ".", app + " uygulamasına komut gönderilemedi.")};
        platform::SessionBus::post(notificationName(to));
        return {true,
                0,
                "",
                "",
                TanuSuiteCommandTransport::liveDaemonSilentIPC(),
                tanuText("Sent " + std::string(kind.rawValue()) + " silently to running " + app + ".",
                         app + " arka plan işlemine sessizce iletildi.")};
    }
    return {false,
            127,
            "",
            app + " CLI is unavailable and " + app + " is not running.",
            TanuSuiteCommandTransport::unavailable(),
            tanuText(app + " CLI not found and app is not running in background.",
                     app + " CLI bulunamadı ve arka planda çalışmıyor.")};
}

// Like execute, but without waiting for a tool and with only a yes or no. For headless kinds true
// means that the tool's thread was started or the command was queued; the tool's own result is
// discarded.
bool TanuSuiteCommandBus::send(TanuSuiteCommandKind kind, TanuSuiteApp from, TanuSuiteApp to,
                               std::optional<std::int32_t> targetPID, std::optional<std::string> targetName,
                               std::optional<std::string> payload, bool launchIfNeeded, bool bringToFront) const
{
    if (targetPID && *targetPID <= 1)
        return false;
    const auto envelope =
        TanuSuiteCommandEnvelope::make(kind, from, to, targetPID, std::move(targetName), std::move(payload));
    if (!kind.isHeadlessFeature())
        return deliverToWindowKind(envelope, launchIfNeeded, bringToFront)->succeeded;
    if (auto call = TanuSuiteCLIBridge::invocation(envelope)) {
        if (auto tool = to.cliExecutableURL()) {
            // The tool of the kind's own application runs it, as runCLI does.
            std::thread([envelope] { TanuSuiteCLIBridge::runCLI(envelope, {}, 45); }).detach();
            return true;
        }
    }
    // The order matters: enqueue runs only for a running target, so no file is left behind for one
    // that isn't there to read it.
    if (to.isRunning() && enqueue(envelope)) {
        platform::SessionBus::post(notificationName(to));
        return true;
    }
    return false;
}

} // namespace tanu::kit
