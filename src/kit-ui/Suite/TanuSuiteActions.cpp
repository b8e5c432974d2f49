/*
 * Sends suite commands along two paths and words the failures of the second. The awaited path runs
 * a blocking executor on the worker pool and brings its result back to the main thread. The direct
 * path queues a command file, then notifies a running target or starts an installed one, without
 * waiting for an outcome.
 */
#include "kit-ui/Suite/TanuSuiteActions.h"

#include "kit-ui/Utilities/TanuWorkerPool.h"
#include "kit/Localization/TanuText.h"
#include "kit/System/Suite/TanuSuiteCommandEnvelope.h"
#include "platform/notify/SessionBus.h"
#include "platform/workspace/DesktopApplications.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

namespace tanu::kit::ui {

TanuSuiteActions::Executor TanuSuiteActions::busExecutor()
{
    return [](TanuSuiteCommandKind kind, TanuSuiteApp from, TanuSuiteApp to) {
        return TanuSuiteCommandBus::shared().execute(kind, from, to, std::nullopt, std::nullopt, std::nullopt,
                                                     /*launchIfNeeded=*/false, /*bringToFront=*/false, {}, 45);
    };
}

void TanuSuiteActions::runAwaited(QObject* context, Executor executor, TanuSuiteCommandKind kind, TanuSuiteApp from,
                                  TanuSuiteApp to, std::function<void(const TanuSuiteCommandResult&)> done)
{
    // The receiver is checked on the main thread, where it lives and may be destroyed.
    QPointer<QObject> receiver(context);
    // The lambda is mutable so that the callback can be moved onward instead of copied; the
    // blocking executor call then holds up a pool thread and not the interface.
    tanuWorkerPool().start(
        [receiver, executor = std::move(executor), kind, from, to, done = std::move(done)]() mutable {
            const TanuSuiteCommandResult result = executor(kind, from, to);
            // The application object lives on the main thread, so a queued call on it runs there
            // even if the receiver has already been destroyed.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [receiver, done = std::move(done), result] {
                    if (receiver)
                        done(result);
                },
                Qt::QueuedConnection);
        });
}

TanuSuiteActions::Delivery TanuSuiteActions::deliverDirect(const TanuSuiteCommandBus& bus, TanuSuiteCommandKind kind,
                                                           TanuSuiteApp from, TanuSuiteApp to, bool bringToFront)
{
    const auto envelope = TanuSuiteCommandEnvelope::make(kind, from, to);
    // Read once, so the installation check and the delivery branch below act on the same answer
    // even if the target starts or quits meanwhile.
    const bool running = to.isRunning();
    // A running target passes even when no installation is found, since it needs no start.
    if (!running && !to.isInstalled())
        return Delivery::notInstalled;
    // The file must be queued before the notification or the start, otherwise the target could
    // look for a command that is not there yet.
    if (!bus.enqueue(envelope))
        return Delivery::sendFailed;
    if (running) {
        platform::SessionBus::post(TanuSuiteCommandBus::notificationName(to));
        if (bringToFront)
            to.launch();
        return Delivery::delivered;
    }
    // The started application takes the waiting file up at its start; its
    // outcome is not waited for. A desktop entry cannot ask for a start in
    // the background, so the window manager decides whether it comes forward.
    const auto entry = to.installedURL();
    if (!entry)
        return Delivery::notInstalled;
    platform::desktop::launchDesktopEntry(*entry);
    return Delivery::delivered;
}

std::string TanuSuiteActions::notInstalledText(TanuSuiteApp app, TanuLanguage language)
{
    const std::string name(app.rawValue());
    return tanuText(name + " is not installed", name + " kurulu değil", language);
}

std::string TanuSuiteActions::sendFailedText(TanuSuiteApp app, TanuLanguage language)
{
    const std::string name(app.rawValue());
    return tanuText("Could not send the command to " + name, name + " uygulamasına komut gönderilemedi", language);
}

std::string TanuSuiteActions::failureText(Delivery delivery, TanuSuiteApp app, TanuLanguage language)
{
    // Without a default label, compilers can warn when a new Delivery value has no text; the
    // return after the switch covers values outside the enum.
    switch (delivery) {
    case Delivery::delivered:
        return {};
    case Delivery::notInstalled:
        return notInstalledText(app, language);
    case Delivery::sendFailed:
        return sendFailedText(app, language);
    }
    return {};
}

} // namespace tanu::kit::ui
