// The picture command: loads every view scene (a QML file in a folder named
// Gallery below src/) in English and in Turkish, offscreen, and writes
// <folder>/<language>/<Area>-<Scene>.png. A scene whose root item says
// `property bool hiDpi: true` is written once more at device pixel ratio 2 as
// <Area>-<Scene>@2x.png (a second run of this program with the Qt scale
// factor set). The language preference is kept in a throwaway folder, never
// in the user's.
#include "kit-ui/Menu/TanuAppMenuController.h"
#include "kit-ui/TanuKitUi.h"
#include "kit/Localization/TanuText.h"
#ifdef TANU_GALLERY_HAS_STUDIO
#include "app/Models/VORUdovarViewModel.h"
#include "app/Views/StudioViews.h"
#endif
#include "kit/Localization/TanuLanguage.h"

#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

#include <fmt/core.h>

#include <memory>

namespace {

struct Scene {
    QString file;
    QString name; // <Area>-<Scene>
};

std::vector<Scene> findScenes(const QString& sourceRoot, const QString& only)
{
    std::vector<Scene> scenes;
    QDirIterator it(sourceRoot + QStringLiteral("/src"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.dir().dirName() != QLatin1String("Gallery"))
            continue;
        QDir areaDir = info.dir();
        areaDir.cdUp();
        const QString name = areaDir.dirName() + QLatin1Char('-') + info.completeBaseName();
        if (!only.isEmpty() && !name.contains(only, Qt::CaseInsensitive))
            continue;
        scenes.push_back({info.absoluteFilePath(), name});
    }
    std::sort(scenes.begin(), scenes.end(), [](const Scene& a, const Scene& b) { return a.name < b.name; });
    return scenes;
}

void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Renders one scene; false (with a message) when it fails to load or save.
bool render(QQmlEngine& engine, const Scene& scene, const QString& path, bool hiDpiPass)
{
    QQuickView view(&engine, nullptr);
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setColor(Qt::transparent);
    view.setSource(QUrl::fromLocalFile(scene.file));
    if (view.status() != QQuickView::Ready || !view.rootObject()) {
        for (const auto& error : view.errors())
            fmt::print(stderr, "tanu-gallery: {}\n", error.toString().toStdString());
        return false;
    }
    if (hiDpiPass && !view.rootObject()->property("hiDpi").toBool())
        return true;
    view.show();
    view.requestActivate(); // so that a scene can show keyboard focus
    // Images load asynchronously and animations start: give the scene time
    // to reach its first settled frame (a scene may ask for more).
    const int wait = view.rootObject()->property("settleMilliseconds").isValid()
                         ? view.rootObject()->property("settleMilliseconds").toInt()
                         : 150;
    settle(wait);
    // The software renderer repaints only what changed; a size change makes
    // it paint the whole window once more, free of leftovers of animations.
    const QSize size = view.size();
    view.resize(size + QSize(1, 0));
    settle(30);
    view.resize(size);
    settle(30);
    const QImage image = view.grabWindow();
    if (image.isNull() || !image.save(path)) {
        fmt::print(stderr, "tanu-gallery: could not write {}\n", path.toStdString());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QTemporaryDir preferences;
    QTemporaryDir data;
    if (qEnvironmentVariableIsEmpty("TANU_GALLERY_CHILD")) {
        qputenv("XDG_CONFIG_HOME", preferences.path().toUtf8());
        // A data folder of its own, where the suite's memory, process and
        // monitor applications are installed, so the views that offer their
        // actions show them.
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        QDir(data.path()).mkpath(QStringLiteral("applications"));
        for (const char* app : {"rodazaz", "tanukill", "tanupulse"}) {
            QFile entry(data.path() + QStringLiteral("/applications/com.tanuforge.%1.desktop").arg(QLatin1String(app)));
            if (entry.open(QIODevice::WriteOnly))
                entry.write("[Desktop Entry]\nType=Application\nName=Sample\nExec=true\n");
        }
    }

    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("where the PNG files go"));
    QCommandLineOption only(QStringLiteral("only"), QStringLiteral("only scenes whose name contains this"),
                            QStringLiteral("text"));
    QCommandLineOption source(QStringLiteral("source"),
                              QStringLiteral("look for Gallery folders below DIR/src instead of the repository"),
                              QStringLiteral("dir"), QStringLiteral(TANU_SOURCE_DIR));
    QCommandLineOption hiDpi(QStringLiteral("hidpi-pass"), QStringLiteral("internal: the device pixel ratio 2 run"));
    parser.addOptions({only, source, hiDpi});
    parser.addHelpOption();
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        fmt::print(stderr, "usage: tanu-gallery <folder> [--only TEXT] [--source DIR]\n");
        return 2;
    }
    const QString folder = parser.positionalArguments().first();
    const bool hiDpiPass = parser.isSet(hiDpi);
    const auto scenes = findScenes(parser.value(source), parser.value(only));

    QQmlEngine engine;
    tanu::kit::ui::TanuKitUi::initialize(engine);
    // A main menu with a File menu, a program menu of its own and the
    // Language submenu, for the menu scenes (`galleryMainMenu`).
    using tanu::kit::ui::TanuMenuElement;
    tanu::kit::ui::TanuAppMenuController::Options menu;
    menu.appName = "TanuPDF";
    menu.onOpenSettings = [] {};
    menu.fileMenuItems = {
        TanuMenuElement::item([] { return tanu::kit::tanuText("Open…", "Aç…"); }, "o", Qt::ControlModifier, {}, {},
                              false, [] {}),
        TanuMenuElement::submenu([] { return tanu::kit::tanuText("Open Recent", "Son Kullanılanlar"); },
                                 [] {
                                     return std::vector<TanuMenuElement>{
                                         TanuMenuElement::item([] { return std::string("Report.pdf"); }, "", {}, {}, {},
                                                               false, [] {}),
                                         TanuMenuElement::item([] { return std::string("Invoice-2026.pdf"); }, "", {},
                                                               {}, {}, false, [] {})};
                                 }),
        TanuMenuElement::divider(),
        TanuMenuElement::item([] { return tanu::kit::tanuText("Export as Images…", "Görüntü Olarak Dışa Aktar…"); },
                              "e", Qt::ControlModifier | Qt::ShiftModifier, [] { return false; }, {}, true, [] {}),
    };
    menu.customMenus = {tanu::kit::ui::TanuCustomMenu(
        [] { return tanu::kit::tanuText("View", "Görünüm"); },
        {TanuMenuElement::languageSubmenu([] { return tanu::kit::TanuLanguage::current(); }, [](auto) {})})};
    menu.closeWindowKeyEquivalent = "w";
    menu.closeWindowModifiers = Qt::ControlModifier;
    tanu::kit::ui::TanuAppMenuController galleryMenu(std::move(menu));
    engine.rootContext()->setContextProperty(QStringLiteral("galleryMainMenu"), &galleryMenu);
#ifdef TANU_GALLERY_HAS_STUDIO
    // The studio's scenes bind the shared studio model, as the window does.
    tanu::app::StudioViews::install(engine, tanu::studio::VORUdovarViewModel::shared());
#endif
    int failures = 0, written = 0;
    for (const auto language : {tanu::kit::TanuLanguage::en, tanu::kit::TanuLanguage::tr}) {
        tanu::kit::TanuLanguage::setCurrent(language);
#ifdef TANU_GALLERY_HAS_STUDIO
        tanu::studio::VORUdovarViewModel::shared().setLanguage(language);
#endif
        const QString languageFolder =
            folder + QLatin1Char('/') + QString::fromUtf8(tanu::kit::TanuLanguage(language).rawValue());
        QDir().mkpath(languageFolder);
        for (const auto& scene : scenes) {
            const QString path = languageFolder + QLatin1Char('/') + scene.name +
                                 (hiDpiPass ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
            if (!render(engine, scene, path, hiDpiPass))
                ++failures;
            else if (QFileInfo::exists(path))
                ++written;
            engine.clearComponentCache();
        }
    }
    if (!hiDpiPass) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        environment.insert(QStringLiteral("TANU_GALLERY_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList arguments{folder, QStringLiteral("--hidpi-pass")};
        if (parser.isSet(only))
            arguments << QStringLiteral("--only") << parser.value(only);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            ++failures;
        fmt::print("{} pictures of {} scenes written to {}\n", written, scenes.size(), folder.toStdString());
    }
    return failures == 0 ? 0 : 1;
}
