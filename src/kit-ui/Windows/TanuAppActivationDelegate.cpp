/*
 * Keeps a program to one instance through the session bus and brings its main window forward when
 * asked. Requests from the bus are queued to the application's thread, where any files are
 * announced before the reopen is handled. A reopen then either fronts a window or emits a signal,
 * depending on whether one is visible. The launch step stands apart from this: it logs one line
 * and starts the timer for the first fronting.
 */
#include "kit-ui/Windows/TanuAppActivationDelegate.h"

#include "kit/Utilities/TanuAppLogger.h"
#include "kit/Utilities/TanuAppVersion.h"
#include "platform/bundle/Bundle.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cerrno>

namespace tanu::kit::ui {
namespace {

bool isMainWindowCandidate(const QWindow* window)
{
    // The whole type is compared because Qt::Dialog and Qt::Tool contain the Qt::Window bit, so
    // the flag test alone would let them through.
    return window->type() == Qt::Window && window->flags().testFlag(Qt::Window) &&
           (window->isVisible() || window->windowStates().testFlag(Qt::WindowMinimized));
}

} // namespace

TanuAppActivationDelegate::TanuAppActivationDelegate(QObject* parent) : QObject(parent) {}

TanuAppActivationDelegate::~TanuAppActivationDelegate() = default;

bool TanuAppActivationDelegate::claimInstance(const std::string& busName)
{
    // The bus calls arrive on the bus's thread; the work is done here.
    auto secondStart = [guard = QPointer<TanuAppActivationDelegate>(this)](QStringList paths) {
        // The guard is tested when the queued call runs, not when it is posted, because the
        // delegate may be destroyed in between.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, paths] {
                if (guard)
                    guard->handleSecondStart(paths);
            },
            Qt::QueuedConnection);
    };
    instance_ = platform::SessionBus::ownName(
        busName, [secondStart] { secondStart({}); },
        [secondStart](std::vector<std::string> uris) {
            QStringList paths;
            for (const auto& uri : uris) {
                // A file URI becomes a plain path and other schemes are dropped. If nothing
                // remains, the call still counts as a reopen without files.
                const QUrl url(QString::fromStdString(uri));
                if (url.isLocalFile())
                    paths << url.toLocalFile();
            }
            secondStart(paths);
        });
    if (instance_)
        return true;
    // Not ours: owned by another process, or no bus at all (then this one runs alone).
    const auto owned = platform::SessionBus::ownedNames();
    // A name missing from the list gives true although instance_ is null, so true alone does not
    // prove ownership.
    return std::find(owned.begin(), owned.end(), busName) == owned.end();
}

bool TanuAppActivationDelegate::handOverToRunningInstance(const std::string& busName, const QStringList& paths)
{
    if (paths.isEmpty())
        return platform::SessionBus::activateApplication(busName);
    std::vector<std::string> uris;
    // Full encoding turns a space into %20, which toLocalFile undoes in the receiving process.
    for (const QString& path : paths)
        uris.push_back(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toStdString());
    return platform::SessionBus::openInApplication(busName, uris);
}

void TanuAppActivationDelegate::handleSecondStart(const QStringList& paths)
{
    // The signal comes first and visibility is read afterwards, so a window shown by a directly
    // connected slot is fronted and not requested again.
    if (!paths.isEmpty())
        emit openRequested(paths);
    applicationShouldHandleReopen(hasVisibleWindows());
}

std::string TanuAppActivationDelegate::applicationName()
{
    const auto bundle = platform::Bundle::main();
    if (auto name = bundle.infoString("CFBundleDisplayName"))
        return *name;
    if (auto name = bundle.infoString("CFBundleName"))
        return *name;
    return program_invocation_short_name;
}

std::string TanuAppActivationDelegate::launchLine(const std::string& appName, const std::string& detailedVersion)
{
    return appName + " " + detailedVersion + " launched (Linux " + QSysInfo::kernelVersion().toStdString() + ")";
}

// The timer is bound to this object, so the fronting is dropped if the delegate is destroyed
// before it fires.
void TanuAppActivationDelegate::applicationDidFinishLaunching()
{
    const std::string name = applicationName();
    const auto version = TanuAppVersion::current(platform::Bundle::main(), "1.0.0", "100");
    TanuAppLogger::shared(name).log(TanuLogLevel::info, "lifecycle", launchLine(name, version.detailedDisplay()));
    // Linux programs have no activation policy to set: every program with a
    // window is a regular one.
    QTimer::singleShot(frontingDelayMilliseconds, this, [] { bringStudioWindowToFront(); });
}

bool TanuAppActivationDelegate::hasVisibleWindows()
{
    // A minimised window does not count. If nothing else is shown, a reopen therefore emits the
    // signal and leaves the restoring to the program.
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && !window->windowStates().testFlag(Qt::WindowMinimized))
            return true;
    return false;
}

void TanuAppActivationDelegate::bringStudioWindowToFront()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!isMainWindowCandidate(window))
            continue;
        if (window->windowStates().testFlag(Qt::WindowMinimized)) {
            // The window manager gives the keyboard only to a window it shows:
            // asked again once the window is back.
            auto* once = new QObject(window);
            // Connected before showNormal so that the change cannot be missed. The helper object
            // is the connection's context: deleting it ends the connection, and as the window's
            // child it goes away with the window.
            QObject::connect(window, &QWindow::visibilityChanged, once, [window, once](QWindow::Visibility v) {
                if (v == QWindow::Minimized || v == QWindow::Hidden)
                    return;
                window->raise();
                window->requestActivate();
                once->deleteLater();
            });
            window->showNormal();
        }
        window->raise();
        window->requestActivate();
        return;
    }
}

bool TanuAppActivationDelegate::applicationShouldHandleReopen(bool visibleWindows)
{
    if (visibleWindows)
        bringStudioWindowToFront();
    else
        emit reopenStudioWindow();
    return true;
}

} // namespace tanu::kit::ui
