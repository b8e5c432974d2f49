#include "kit-ui/Windows/TanuAppActivationDelegate.h"

#include "kit/Utilities/TanuAppLogger.h"
#include "kit/Utilities/TanuAppVersion.h"
#include "platform/bundle/Bundle.h"

#include <QGuiApplication>
#include <QSysInfo>
#include <QTimer>
#include <QWindow>

#include <cerrno>

namespace tanu::kit::ui {
namespace {

bool isMainWindowCandidate(const QWindow* window)
{
    return window->type() == Qt::Window && window->flags().testFlag(Qt::Window) &&
           (window->isVisible() || window->windowStates().testFlag(Qt::WindowMinimized));
}

} // namespace

TanuAppActivationDelegate::TanuAppActivationDelegate(QObject* parent) : QObject(parent) {}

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
        if (window->windowStates().testFlag(Qt::WindowMinimized))
            window->showNormal();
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
