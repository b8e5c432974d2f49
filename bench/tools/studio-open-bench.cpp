// The studio's window, offscreen, opening one file as a user meets it: the
// model, the views and the window of the program itself, the file opened as
// a file given on the command line. Prints, in ms from the open:
//
//   returned    the open call gave the main thread back
//   tab         the tab and its page count are shown
//   layout      the canvas has its pages placed
//   first page  page 1 is on screen, sharp
//   sizes       the canvas has every page's own size
//   thumbnail   the sidebar shows its first page image
//   model       the document's structure is ready for changes
//
// and the longest time the main thread did not answer, the peak memory and
// the CPU time. With --search, the window is then left idle for two seconds
// (as a reader who reads the first page; --idle MS for another time, with
// a short --seconds a search while the file's page tree is read) before it
// searches WORD, and prints
// in ms from the search: its first match, that match's page on screen,
// sharp, and the last page searched, with the CPU time up to the first match
// and to the last page and the longest stall meanwhile. With --unlock, the
// file is a protected one, unlocked with PASSWORD once it is open: prints
// in ms from the unlock when page 1 is on screen, sharp, and the longest
// stall meanwhile.
//
// Each of these asks one thing of the open document and prints in ms from
// the asking when it is done and the longest stall meanwhile: --ask
// QUESTION asks the assistant (one that answers at once with the length of
// the document's text it was given), --export writes every page as a JPEG
// (the stall is watched for the first five seconds, then the bench ends),
// --save-edit saves a copy of the file with a text edit burnt in on page 1.
// --empty-crop N opens a copy of the file whose page N (from 1) has an
// empty crop box, which the search's page readers leave to the document.
//
//   studio-open-bench FILE [--seconds S] [--search WORD] [--idle MS] [--unlock PASSWORD]
//                          [--ask QUESTION] [--export] [--save-edit] [--empty-crop N]

#include "app/Canvas/PdfCanvasItem.h"
#include "app/Models/ScriptedFileDialogs.h"
#include "app/Models/VORUdovarViewModel.h"
#include "app/Views/StudioViews.h"
#include "platform/pdf/PdfDocument.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlProperty>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <fmt/core.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

using namespace tanu;

namespace {

long peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(usage.ru_utime) + s(usage.ru_stime);
}

QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

// Whether an image below `item` has its picture.
bool anyImageShown(QQuickItem* item)
{
    if (std::string(item->metaObject()->className()) == "QQuickImage" &&
        QQmlProperty::read(item, "status").toInt() == 1)
        return true;
    // A page's picture (the thumbnails' rows) shows once it is ready.
    if (item->objectName().startsWith("pagePicture-") && QQmlProperty::read(item, "ready").toBool())
        return true;
    for (QQuickItem* child : item->childItems())
        if (anyImageShown(child))
            return true;
    return false;
}

std::string ms(const std::optional<double>& t)
{
    return t ? fmt::format("{:.1f}", *t) : std::string("-");
}

// Answers at once with the length of the document text it was given.
class CountingAssistant : public studio::StudioAssistant {
  public:
    std::string ask(const std::string&, const std::string& documentText, const studio::TanuAIConfig&,
                    const std::optional<std::string>&, kit::TanuLanguage) override
    {
        return fmt::format("{} characters", documentText.size());
    }
    std::string runPreset(studio::PDFAIPresetAction, const std::string& documentText,
                          const studio::TanuAIConfig& config, const std::optional<std::string>& key,
                          kit::TanuLanguage language) override
    {
        return ask({}, documentText, config, key, language);
    }
    std::string loadAPIKey(studio::TanuAIProvider) override { return {}; }
    void saveAPIKey(const std::string&, studio::TanuAIProvider) override {}
    void deleteAPIKey(studio::TanuAIProvider) override {}
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        fmt::print(stderr,
                   "usage: studio-open-bench FILE [--seconds S] [--search WORD] [--idle MS] [--unlock PASSWORD] [--ask "
                   "QUESTION] [--export] [--save-edit] [--empty-crop N]\n");
        return 2;
    }
    double seconds = 3;
    double idle = 2000;
    std::string search;
    std::optional<std::string> password, question;
    bool exportPages = false, saveEdit = false;
    int emptyCrop = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--export")
            exportPages = true;
        else if (option == "--save-edit")
            saveEdit = true;
        else if (i + 1 >= argc)
            break;
        else if (option == "--seconds")
            seconds = std::atof(argv[++i]);
        else if (option == "--search")
            search = argv[++i];
        else if (option == "--idle")
            idle = std::atof(argv[++i]);
        else if (option == "--unlock")
            password = argv[++i];
        else if (option == "--ask")
            question = argv[++i];
        else if (option == "--empty-crop")
            emptyCrop = std::atoi(argv[++i]);
    }
    std::filesystem::path file = std::filesystem::absolute(argv[1]);
    QTemporaryDir work;
    if (saveEdit) {
        // The saved file is the opened one: a copy of it.
        std::filesystem::path copy = work.path().toStdString() + "/" + file.filename().string();
        std::filesystem::copy_file(file, copy);
        file = copy;
    }
    if (emptyCrop > 0) {
        auto document = platform::PdfDocument::openFile(file);
        auto page = document ? document->page(emptyCrop - 1) : std::nullopt;
        if (!page) {
            fmt::print(stderr, "no page {} in {}\n", emptyCrop, file.string());
            return 2;
        }
        page->setCropBox({0, 0, 0, 0});
        file = work.path().toStdString() + "/empty-crop.pdf";
        document->writeToFile(file);
    }

    QQuickStyle::setStyle("Basic");
    // The program's own model, with an assistant that answers at once and a
    // folder for the export; left open at the end, as the program's is.
    auto dialogs = std::make_shared<studio::ScriptedFileDialogs>();
    dialogs->answerFile(work.path().toStdString() + "/pages");
    studio::VORUdovarViewModel::Services services;
    services.dialogs = dialogs;
    services.assistant = std::make_shared<CountingAssistant>();
    auto& model = *new studio::VORUdovarViewModel(std::move(services));
    QQmlApplicationEngine engine;
    app::StudioViews::install(engine, model);
    engine.load(QUrl(app::StudioViews::mainWindowUrl()));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    window->resize(1400, 900);
    window->show();
    // Let the empty window settle first.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The canvas and the sidebar are made when a tab is shown.
    app::PdfCanvasItem* canvas = nullptr;
    QQuickItem* thumbnails = nullptr;

    std::optional<double> returned, tab, layout, firstPage, sizes, thumbnail, ready;
    double longestStall = 0, stallAt = 0;
    QElapsedTimer clock;
    auto now = [&] { return double(clock.nsecsElapsed()) / 1e6; };
    double lastTick = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        double t = now();
        if (t - lastTick > longestStall) {
            longestStall = t - lastTick;
            stallAt = lastTick;
        }
        lastTick = t;
        studio::PDFTabDocument* active = model.activeTab();
        if (!canvas)
            canvas = qobject_cast<app::PdfCanvasItem*>(findItem(window->contentItem(), "canvas"));
        if (!thumbnails)
            thumbnails = findItem(window->contentItem(), "thumbnails");
        if (!canvas || !thumbnails)
            return;
        if (!tab && active && active->pageCount() > 0)
            tab = t;
        if (!layout && canvas->isLoaded())
            layout = t;
        if (!firstPage && canvas->isLoaded() && canvas->hasSharpTile(0))
            firstPage = t;
        if (!sizes && canvas->hasEveryPageSize())
            sizes = t;
        if (!ready && active && active->document() &&
            active->document()->structureState() != platform::PdfDocument::StructureState::reading)
            ready = t;
        if (!thumbnail) {
            if (anyImageShown(thumbnails))
                thumbnail = t;
        }
    });

    double cpuBefore = cpuSeconds();
    clock.start();
    tick.start();
    QTimer::singleShot(0, &model, [&] {
        model.openURLs({file});
        returned = now();
    });
    while (now() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    tick.stop();

    fmt::print("returned {} tab {} layout {} first page {} sizes {} thumbnail {} model {} ms; "
               "main thread stalled {:.1f} ms at most (from {:.1f} ms); peak {} MB; cpu {:.2f} s; {} pages\n",
               ms(returned), ms(tab), ms(layout), ms(firstPage), ms(sizes), ms(thumbnail), ms(ready), longestStall,
               stallAt, peakKilobytes() / 1024, cpuSeconds() - cpuBefore,
               model.activeTab() ? model.activeTab()->pageCount() : 0);
    // Runs `ask` and waits for `done` (at most `limit` ms): ms from the
    // asking until done and the longest stall meanwhile.
    auto measure = [&](const std::function<void()>& ask, const std::function<bool()>& done, double limit) {
        std::optional<double> at;
        longestStall = 0;
        auto watch = QObject::connect(&tick, &QTimer::timeout, [&] {
            if (!at && done())
                at = now();
        });
        const double start = now();
        lastTick = start;
        tick.start();
        ask();
        while (!at && now() < start + limit)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        tick.stop();
        QObject::disconnect(watch);
        return std::pair(at ? std::optional(*at - start) : std::nullopt, longestStall);
    };
    // The document is read first (the window was left idle for the seconds
    // of the opening already).
    auto settled = [&] {
        auto reading = [&] {
            studio::PDFTabDocument* active = model.activeTab();
            return active && active->document() &&
                   active->document()->structureState() == platform::PdfDocument::StructureState::reading;
        };
        while (reading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    if (password) {
        auto [unlocked, stall] =
            measure([&] { model.unlockActiveDocument(*password); },
                    [&] { return canvas && canvas->isLoaded() && canvas->hasSharpTile(0) && !model.isBusy(); }, 30000);
        fmt::print("unlock: first page {} ms; main thread stalled {:.1f} ms at most\n", ms(unlocked), stall);
    }
    if (question && model.activeTab()) {
        settled();
        studio::PDFTabDocument& tab = *model.activeTab();
        const std::size_t before = tab.aiMessages().size();
        auto [answered, stall] = measure([&] { model.sendAIQuestion(*question); },
                                         [&] { return tab.aiMessages().size() >= before + 2; }, 60000);
        fmt::print("ask: answer {} ms (\"{}\"); main thread stalled {:.1f} ms at most\n", ms(answered),
                   tab.aiMessages().size() >= before + 2 ? tab.aiMessages().back().text : std::string(), stall);
    }
    if (saveEdit && model.activeTab()) {
        settled();
        studio::PDFTabDocument& tab = *model.activeTab();
        auto item =
            model.makeEditItem(core::PDFEditTool::text, 0, {0.1, 0.1, 0.3, 0.05}, {}, std::nullopt, std::nullopt);
        model.addEditItem(*item);
        auto [saved, stall] = measure([&] { model.saveActiveDocument(); },
                                      [&] { return !model.isBusy() && !tab.hasUnsavedChanges(); }, 120000);
        fmt::print("save with an edit: saved {} ms; main thread stalled {:.1f} ms at most\n", ms(saved), stall);
    }
    if (exportPages && model.activeTab()) {
        settled();
        auto [exported, stall] =
            measure([&] { model.exportPages(core::PDFExportFormat::jpeg, 36); }, [&] { return !model.isBusy(); }, 5000);
        fmt::print("export: done {} ms; main thread stalled {:.1f} ms at most\n", ms(exported), stall);
        // An export still running is not waited for.
        std::fflush(stdout);
        std::_Exit(0);
    }
    if (search.empty() || !canvas)
        return 0;

    while (now() < seconds * 1000 + idle)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::optional<double> found, shown, done, foundCpu;
    int page = -1;
    longestStall = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        double t = now();
        if (!found && model.search().searchMatchCount() > 0) {
            found = t;
            foundCpu = cpuSeconds();
            page = model.search().searchMatches().front().pageIndex;
        }
        if (found && !shown && canvas->hasSharpTile(page))
            shown = t;
        if (!done && !model.search().isSearching())
            done = t;
    });
    model.search().setSearchQuery(search);
    const double start = now();
    const double startCpu = cpuSeconds();
    lastTick = start;
    model.performSearch();
    tick.start();
    while ((!done || (found && !shown)) && now() < start + 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    tick.stop();
    auto since = [&](const std::optional<double>& t) { return ms(t ? std::optional(*t - start) : std::nullopt); };
    fmt::print(
        "search \"{}\": first match {} ms (page {}, cpu {:.2f} s), shown {} ms, every page {} ms (cpu {:.2f} s); "
        "{} matches; main thread stalled {:.1f} ms at most\n",
        search, since(found), page + 1, foundCpu ? *foundCpu - startCpu : 0.0, since(shown), since(done),
        cpuSeconds() - startCpu, model.search().searchMatchCount(), longestStall);
    return 0;
}
