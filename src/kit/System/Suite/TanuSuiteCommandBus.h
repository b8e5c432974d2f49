#pragma once

#include "kit/System/Suite/TanuSuiteApp.h"
#include "kit/System/Suite/TanuSuiteCommandEnvelope.h"
#include "kit/System/Suite/TanuSuiteCommandResult.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tanu::kit {

// Sends commands to sibling applications and receives them.
//
// The mailbox is a private folder (0700) of command files (0600), one file
// per envelope: "<target>-cmd-<id>.json", where <target> is the lower-cased
// raw value of the target application; a sibling's single file
// "<target>-cmd.json" is read as well. A sender writes the file atomically
// and posts "com.tanuforge.suite.command.<target>" on the session bus. A
// receiver claims a file by renaming it to a private name before reading it,
// so of two receivers at most one gets it, and each file is read once.
// Envelopes are untrusted input: the handler gets only a decoded, fresh
// envelope addressed to its application.
//
// The bus is immutable; every operation may be called from any thread.
class TanuSuiteCommandBus {
  public:
    // "<base>/Commands" with a base folder, else the default folder.
    explicit TanuSuiteCommandBus(const std::optional<std::filesystem::path>& baseDirectory = std::nullopt);

    // The process-wide bus on the default folder, made on first use.
    static TanuSuiteCommandBus& shared();

    // "Commands" in the telemetry folder:
    // $XDG_DATA_HOME (default ~/.local/share)/Tanuforge/SuiteTelemetry/Commands.
    static std::filesystem::path defaultCommandsDirectory();
    const std::filesystem::path& commandsDirectory() const { return commandsDirectory_; }

    // "com.tanuforge.suite.command." followed by the lower-cased raw value.
    static std::string notificationName(TanuSuiteApp app);

    // Writes the envelope as a file of its own for its target; false on any failure.
    bool enqueue(const TanuSuiteCommandEnvelope& envelope) const;

    // The oldest fresh envelope for `app` (its timestamp within maxAgeSeconds
    // of `now`, either way); the files stay.
    std::optional<TanuSuiteCommandEnvelope>
    peekPendingCommand(TanuSuiteApp app, std::chrono::system_clock::time_point now, double maxAgeSeconds) const;
    // The same, taking the envelope. Files passed over on the way (stale,
    // undecodable, addressed to another application) are removed and logged.
    std::optional<TanuSuiteCommandEnvelope>
    consumePendingCommand(TanuSuiteApp app, std::chrono::system_clock::time_point now, double maxAgeSeconds) const;

    // A registered listener; destroying it stops the deliveries.
    class Observation {
      public:
        virtual ~Observation() = default;
    };

    // Delivers every fresh command for `app` (at most 25 seconds old) to
    // `handler` on the main thread: on each command notification, and once
    // 0.35 seconds after the call for files that arrived while the
    // application was not running.
    std::unique_ptr<Observation> startListening(TanuSuiteApp app,
                                                std::function<void(const TanuSuiteCommandEnvelope&)> handler) const;
    // Runs `handler` on the main thread whenever `app` announces changed data.
    static std::unique_ptr<Observation> observeDataChanged(TanuSuiteApp app, std::function<void()> handler);

    // Sends one command, routed by its kind's style: the target's tool for
    // windowless kinds (then the running target's mailbox), the mailbox and
    // perhaps a start of the target for window kinds. Blocks while a tool
    // runs; never throws.
    TanuSuiteCommandResult
    execute(TanuSuiteCommandKind kind, TanuSuiteApp from, TanuSuiteApp to,
            std::optional<std::int32_t> targetPID = std::nullopt, std::optional<std::string> targetName = std::nullopt,
            std::optional<std::string> payload = std::nullopt, bool launchIfNeeded = true, bool bringToFront = true,
            const std::vector<std::filesystem::path>& extraCLISearchDirectories = {}, double timeoutSeconds = 45) const;

    // The same choices without waiting for a tool (it runs on a thread of its
    // own with a 45-second limit); true when the command was handed on.
    bool send(TanuSuiteCommandKind kind, TanuSuiteApp from, TanuSuiteApp to,
              std::optional<std::int32_t> targetPID = std::nullopt,
              std::optional<std::string> targetName = std::nullopt, std::optional<std::string> payload = std::nullopt,
              bool launchIfNeeded = true, bool bringToFront = true) const;

  private:
    struct Pending;
    std::vector<Pending> pendingFiles(TanuSuiteApp app) const;
    std::optional<TanuSuiteCommandResult> deliverToWindowKind(const TanuSuiteCommandEnvelope& envelope,
                                                              bool launchIfNeeded, bool bringToFront) const;

    std::filesystem::path commandsDirectory_;
};

} // namespace tanu::kit
