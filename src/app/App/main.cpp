// TanuPDF, the studio: one window over the studio model. Files on the command
// line open in tabs; a second start hands its files to the running studio.
//
//   TanuPDF [FILE...] [--screenshot PNG] [--language en|tr] [--theme standard|sepia|darkInvert]

#include "app/App/PageThumbnailProvider.h"
#include "app/App/StudioCanvasBridge.h"
#include "app/App/StudioInstance.h"
#include "app/Canvas/PdfCanvasItem.h"
#include "app/Models/VORUdovarViewModel.h"
#include "kit/Localization/TanuText.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#ifdef TANU_HAS_KIT_UI
#include "kit-ui/TanuKitUi.h"
#endif

#include <cstdio>
#include <filesystem>

namespace {

// Two-language texts for the views, in the model's language.
class StudioTexts : public QObject {
    Q_OBJECT
public:
    explicit StudioTexts(tanu::studio::VORUdovarViewModel& model) : model_(model) {}
    Q_INVOKABLE QString t(const QString& en, const QString& tr) const
    {
        return QString::fromStdString(tanu::kit::tanuText(en.toStdString(), tr.toStdString(), model_.language()));
    }
    // The zoom factor as a whole percentage, halves away from zero.
    Q_INVOKABLE QString percent(double factor) const
    {
        return QString::number(std::lround(factor * 100)) + QLatin1Char('%');
    }

private:
    tanu::studio::VORUdovarViewModel& model_;
};

} // namespace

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

    tanu::app::StudioInstance instance;
    if (screenshot.isEmpty() && !instance.claim()) {
        // Another studio runs: it opens the files.
        if (tanu::app::StudioInstance::handOver(files)) return 0;
    }

    QQuickStyle::setStyle("Basic");
    auto& model = tanu::studio::VORUdovarViewModel::shared();
    qmlRegisterType<tanu::app::PdfCanvasItem>("TanuPDF.Canvas", 1, 0, "PdfCanvas");
    if (!language.isEmpty()) model.setLanguage(language);
    if (!theme.isEmpty()) model.setReadingThemeText(theme);
    tanu::app::StudioCanvasBridge bridge(model);
    StudioTexts texts(model);
    // After what it shows, so the views go first.
    QQmlApplicationEngine engine;
#ifdef TANU_HAS_KIT_UI
    tanu::kit::ui::TanuKitUi::initialize(engine);
#endif
    engine.rootContext()->setContextProperty("studio", &model);
    engine.rootContext()->setContextProperty("canvasBridge", &bridge);
    engine.rootContext()->setContextProperty("texts", &texts);
    engine.addImageProvider("pages", new tanu::app::PageThumbnailProvider([&model](const QString& id, int) {
        for (const auto& tab : model.tabs())
            if (tab->idText() == id && tab->document() && !tab->isLocked())
                return std::make_shared<const tanu::platform::Bytes>(tab->document()->bytes());
        return std::shared_ptr<const tanu::platform::Bytes>();
    }));

    auto open = [&model](const QStringList& paths) {
        std::vector<std::filesystem::path> urls;
        for (const QString& path : paths) urls.emplace_back(path.toStdString());
        if (!urls.empty()) QTimer::singleShot(0, &model, [&model, urls] { model.openURLs(urls); });
    };
    QObject::connect(&instance, &tanu::app::StudioInstance::openRequested, &app, open);

    engine.load(QUrl("qrc:/Views/Main.qml"));
    if (engine.rootObjects().isEmpty()) return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    open(files);

    if (!screenshot.isEmpty()) {
        // Give the documents time to open and their first pages to render.
        QTimer::singleShot(files.isEmpty() ? 400 : 1500, window, [window, screenshot] {
            QImage image = window->grabWindow();
            bool ok = !image.isNull() && image.save(screenshot);
            if (!ok) std::fprintf(stderr, "TanuPDF: could not write %s\n", qPrintable(screenshot));
            QCoreApplication::exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}

#include "main.moc"
