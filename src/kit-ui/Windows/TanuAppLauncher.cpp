/*
 * Takes a program from its start to its exit code. The delegate is stored first, because the bus
 * name must be claimed before any window is built; after a successful hand-over neither the menu
 * controller nor the window is made. Otherwise both objects are published to QML, the window is
 * created and the event loop runs. The accessors return null until run has filled the static
 * holders.
 */
#include "kit-ui/Windows/TanuAppLauncher.h"

#include "platform/bundle/Bundle.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTimer>

namespace tanu::kit::ui {
namespace {

std::unique_ptr<TanuAppActivationDelegate>& strongDelegate()
{
    static std::unique_ptr<TanuAppActivationDelegate> delegate;
    return delegate;
}

std::unique_ptr<TanuAppMenuController>& strongMenuController()
{
    static std::unique_ptr<TanuAppMenuController> controller;
    return controller;
}

} // namespace

TanuAppActivationDelegate* TanuAppLauncher::delegate()
{
    return strongDelegate().get();
}

TanuAppMenuController* TanuAppLauncher::menuController()
{
    return strongMenuController().get();
}

int TanuAppLauncher::run(QGuiApplication& app, QQmlEngine& engine, const QUrl& mainWindow,
                         std::unique_ptr<TanuAppActivationDelegate> delegate, TanuAppMenuController::Options menu)
{
    strongDelegate() = std::move(delegate);
    // A program with an identity runs once per session: a later start fronts this one and ends.
    if (auto* activation = strongDelegate().get()) {
        const auto identifier = platform::Bundle::main().infoString("CFBundleIdentifier");
        // The early return needs every condition. If the name is taken but its owner does not
        // answer, this start carries on as a normal one.
        if (identifier && !identifier->empty() && !activation->claimInstance(*identifier) &&
            TanuAppActivationDelegate::handOverToRunningInstance(*identifier, {}))
            return 0;
    }
    strongMenuController() = std::make_unique<TanuAppMenuController>(std::move(menu));
    // Both names are set before the window is created, so bindings evaluated during loading
    // already find them.
    engine.rootContext()->setContextProperty(QStringLiteral("tanuMainMenu"), strongMenuController().get());
    engine.rootContext()->setContextProperty(QStringLiteral("tanuActivation"), strongDelegate().get());

    // Qt.quit() and Qt.exit(code) in the window end the program.
    QObject::connect(&engine, &QQmlEngine::quit, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Queued delivery also covers a call made while the window loads; a direct one would come
    // before exec and have no effect.
    QObject::connect(&engine, &QQmlEngine::exit, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    QQmlComponent component(&engine, mainWindow);
    std::unique_ptr<QObject> window(component.create());
    if (!window) {
        qWarning("TanuAppLauncher: the main window did not load: %s", qPrintable(component.errorString()));
        return 1;
    }
    // The zero timer cannot fire before exec processes events.
    if (auto* activation = strongDelegate().get())
        QTimer::singleShot(0, activation, [activation] { activation->applicationDidFinishLaunching(); });
    return app.exec();
}

} // namespace tanu::kit::ui
