#pragma once

#include "kit/Localization/TanuLanguage.h"
#include "kit/System/Suite/TanuSuiteApp.h"
#include "kit/System/Suite/TanuSuiteCommandBus.h"
#include "kit/System/Suite/TanuSuiteCommandKind.h"
#include "kit/System/Suite/TanuSuiteCommandResult.h"

#include <functional>
#include <string>

class QObject;

namespace tanu::kit::ui {

// How the suite's status views send their commands to the sibling
// applications, and the texts they report. Main thread only, except the
// executor, which runs on a worker.
class TanuSuiteActions {
  public:
    TanuSuiteActions() = delete;

    // Sends one windowless command and waits for its outcome (blocking).
    using Executor = std::function<TanuSuiteCommandResult(TanuSuiteCommandKind, TanuSuiteApp from, TanuSuiteApp to)>;
    // The shared command bus: no start of the target, not brought forward, a 45-second limit.
    static Executor busExecutor();

    // Runs `executor` on a worker thread and hands the result to `done` on
    // the main thread, unless `context` is gone by then.
    static void runAwaited(QObject* context, Executor executor, TanuSuiteCommandKind kind, TanuSuiteApp from,
                           TanuSuiteApp to, std::function<void(const TanuSuiteCommandResult&)> done);

    enum class Delivery { delivered, notInstalled, sendFailed };
    // A command for a window of the target, at once: its command file, then
    // the running target is told (and activated when `bringToFront`), or the
    // installed one is started. Neither running nor installed writes nothing.
    static Delivery deliverDirect(const TanuSuiteCommandBus& bus, TanuSuiteCommandKind kind, TanuSuiteApp from,
                                  TanuSuiteApp to, bool bringToFront);

    // "RodaZAZ is not installed" / "RodaZAZ kurulu değil".
    static std::string notInstalledText(TanuSuiteApp app, TanuLanguage language);
    // The command file could not be written: "Could not send the command to RodaZAZ".
    static std::string sendFailedText(TanuSuiteApp app, TanuLanguage language);
    // The failure text of a direct delivery; empty when it was delivered.
    static std::string failureText(Delivery delivery, TanuSuiteApp app, TanuLanguage language);
};

} // namespace tanu::kit::ui
