// TanuPDF, the studio: one window over the studio model. Files on the command
// line open in tabs; a second start hands its files to the running studio,
// which opens them and comes to the front.
//
//   TanuPDF [FILE...] [--screenshot PNG] [--language en|tr] [--theme standard|sepia|darkInvert]

#include "app/App/StudioProbe.h"
#include "app/App/StudioShortcutGate.h"
#include "app/Models/VORUdovarViewModel.h"
#include "app/Views/StudioViews.h"
#include "kit-ui/Windows/TanuAppActivationDelegate.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("TanuPDF");
    QGuiApplication::setOrganizationName("Tanuforge");
    QGuiApplication::setDesktopFileName("TanuPDF");

    QStringList files;
    QString screenshot, language, theme;
    const QStringList arguments = QGuiApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--screenshot" && i + 1 < arguments.size())
            screenshot = arguments[++i];
        else if (arguments[i] == "--language" && i + 1 < arguments.size())
            language = arguments[++i];
        else if (arguments[i] == "--theme" && i + 1 < arguments.size())
            theme = arguments[++i];
        else
            files << QFileInfo(arguments[i]).absoluteFilePath();
    }

    // One studio per desktop session, on this name of the session bus.
    using tanu::kit::ui::TanuAppActivationDelegate;
    const std::string busName = "com.tanuforge.TanuPDF";
    TanuAppActivationDelegate activation;
    if (screenshot.isEmpty() && !activation.claimInstance(busName)) {
        // Another studio runs: it opens the files.
        if (TanuAppActivationDelegate::handOverToRunningInstance(busName, files))
            return 0;
    }

    QQuickStyle::setStyle("Basic");
    tanu::app::StudioShortcutGate shortcutGate;
    app.installEventFilter(&shortcutGate);
    auto& model = tanu::studio::VORUdovarViewModel::shared();
    if (!language.isEmpty())
        model.setLanguage(language);
    if (!theme.isEmpty())
        model.setReadingThemeText(theme);
    // After what it shows, so the views go first.
    QQmlApplicationEngine engine;
    tanu::app::StudioViews::install(engine, model);
    tanu::app::StudioViews::installWindowDialogs(engine, model);

    auto open = [&model](const QStringList& paths) {
        std::vector<std::filesystem::path> urls;
        for (const QString& path : paths)
            urls.emplace_back(path.toStdString());
        if (!urls.empty())
            QTimer::singleShot(0, &model, [&model, urls] { model.openURLs(urls); });
    };
    QObject::connect(&activation, &TanuAppActivationDelegate::openRequested, &app, open);
    // Started again while its window is minimised: the window comes back.
    QObject::connect(&activation, &TanuAppActivationDelegate::reopenStudioWindow, &app,
                     &TanuAppActivationDelegate::bringStudioWindowToFront);

    engine.load(QUrl(tanu::app::StudioViews::mainWindowUrl()));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    tanu::app::StudioProbe::attach(window, &model);
    // The window's first frame shows its layout; the files open after it (or
    // after a second, should no frame come).
    if (!files.isEmpty()) {
        auto pending = std::make_shared<bool>(true);
        auto openOnce = [open, files, pending] {
            if (std::exchange(*pending, false))
                open(files);
        };
        QObject::connect(window, &QQuickWindow::frameSwapped, &model, openOnce, Qt::SingleShotConnection);
        QTimer::singleShot(1000, &model, openOnce);
    }

    if (!screenshot.isEmpty()) {
        // Give the documents time to open and their first pages to render.
        QTimer::singleShot(files.isEmpty() ? 400 : 1500, window, [window, screenshot] {
            QImage image = window->grabWindow();
            bool ok = !image.isNull() && image.save(screenshot);
            if (!ok)
                std::fprintf(stderr, "TanuPDF: could not write %s\n", qPrintable(screenshot));
            QCoreApplication::exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}
