// The canvas on a real document, offscreen: how long until the first page
// is on screen after opening, and how scrolling through pages at a steady
// pace goes (frames that showed a blank page, time until a newly visible
// page is sharp).
//
//   canvas-bench FILE [--scroll PAGES] [--zoom Z] [--pages-per-second N]
//                     [--png OUT --theme 0|1|2 --search WORD]
//
// With --png it writes the first frame (with a few sample edits, a queued
// redaction and the search hits of WORD on the first page) instead.

#include "app/Canvas/PdfCanvasItem.h"
#include "platform/io/FileIO.h"
#include "platform/pdf/PdfPageReader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include <fmt/core.h>

#include <map>

using namespace tanu;

namespace {

// Stub for the canvas's callbacks: each one does nothing and makeEditItem returns no item, so
// whatever the canvas reports leaves the bench's state as main set it.
class NoActions : public app::CanvasActions {
  public:
    std::optional<core::PDFEditItem> makeEditItem(core::PDFEditTool, int, const platform::Rect&,
                                                  const std::vector<std::vector<core::PDFNormalizedPoint>>&,
                                                  std::optional<core::PDFNormalizedPoint>,
                                                  std::optional<core::PDFNormalizedPoint>) override
    {
        return std::nullopt;
    }
    void addEditItem(const core::PDFEditItem&) override {}
    void selectEditItem(std::optional<platform::Uuid>) override {}
    void updateEditItem(const core::PDFEditItem&, bool) override {}
    void deleteSelectedEdit() override {}
    void addRedaction(const core::RedactionRegion&) override {}
    void goToPage(int) override {}
    void setZoomFactor(double) override {}
    void openUrl(const std::string&) override {}
    void copyText(const std::string&) override {}
};

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QGuiApplication is constructed, because Qt picks its platform plugin
    // there. It also replaces any value from the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        fmt::print(stderr, "usage: canvas-bench FILE [--scroll PAGES] [--zoom Z] [--pages-per-second N]\n");
        return 2;
    }
    int scrollPages = 0, theme = 0;
    double zoom = 1.0, pagesPerSecond = 4;
    std::string png, word;
    // Flags are read strictly in pairs: a last flag without a value is ignored, and an unknown
    // flag is skipped together with its value.
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--scroll")
            scrollPages = std::atoi(argv[i + 1]);
        if (flag == "--zoom")
            zoom = std::atof(argv[i + 1]);
        if (flag == "--pages-per-second")
            pagesPerSecond = std::atof(argv[i + 1]);
        if (flag == "--png")
            png = argv[i + 1];
        if (flag == "--theme")
            theme = std::atoi(argv[i + 1]);
        if (flag == "--search")
            word = argv[i + 1];
    }

    QQuickWindow window;
    window.resize(1000, 800);
    auto* canvas = new app::PdfCanvasItem(window.contentItem());
    canvas->setSize({1000, 800});
    NoActions actions;
    canvas->setActions(&actions);
    window.show();

    QElapsedTimer clock;
    // Started before the file is read, so the first-page time includes the disk read. The same
    // clock later stamps pages during the scroll, which keeps those times comparable.
    clock.start();
    auto bytes = std::make_shared<const platform::Bytes>(platform::readFile(argv[1]));
    app::CanvasState state;
    state.document = {1, 0, bytes};
    state.zoomFactor = zoom;
    canvas->refresh(state);
    // qWaitFor runs the event loop while it polls, so results delivered to the main thread can
    // arrive. After 30 seconds without a sharp first page the bench gives up with status 1.
    if (!QTest::qWaitFor([&] { return canvas->isLoaded() && canvas->hasSharpTile(0); }, 30000)) {
        fmt::print(stderr, "the first page did not arrive\n");
        return 1;
    }
    double firstPage = double(clock.nsecsElapsed()) / 1e6;
    fmt::print("first page visible after opening: {:.1f} ms ({} pages)\n", firstPage, canvas->pageCount());
    if (!png.empty()) {
        auto item = [](core::PDFEditItemKind kind, platform::Rect rect, core::PDFEditColor colour) {
            return core::PDFEditItem(platform::Uuid::random(), 0, kind, rect, "Reviewed", "Helvetica", 18, true, false,
                                     colour, std::nullopt, 2, 1, {}, std::nullopt, std::nullopt, std::nullopt, false);
        };
        state.isEditMode = true;
        state.pendingEdits = {item(core::PDFEditItemKind::rectangle, {0.1, 0.55, 0.35, 0.12}, {0.84, 0.16, 0.22, 1}),
                              item(core::PDFEditItemKind::text, {0.5, 0.7, 0.4, 0.06}, {0.07, 0.24, 0.56, 1})};
        state.pendingEdits[1].startPoint = std::nullopt;
        // The id is random, so it is read back from the finished item; this makes the rectangle
        // the selected edit.
        state.selectedEditID = state.pendingEdits[0].id();
        state.pendingRedactions = {core::RedactionRegion(platform::Uuid::random(), 0, {0.12, 0.3, 0.5, 0.04})};
        if (!word.empty()) {
            auto reader = platform::PdfPageReader::open(bytes);
            // The hits are looked up directly and on page 0 only, the page the picture shows. Each
            // hit becomes a match of its own with a single rectangle.
            for (const platform::Rect& hit : reader->find(0, word))
                state.searchMatches.push_back({0, {hit}});
            state.activeMatchIndex = 0;
        }
        canvas->refresh(state);
        canvas->setReadingTheme(theme);
        // A fixed wait that keeps the event loop running, so work started by the refresh and the
        // theme change gets time to finish before the frame is taken.
        QTest::qWait(300);
        canvas->renderFrame(window.effectiveDevicePixelRatio()).save(QString::fromStdString(png));
        return 0;
    }
    // Also ends here when the --scroll value is not a number, since atoi then gives 0.
    if (scrollPages <= 0)
        return 0;

    // Scroll at a steady pace, one step per 60 Hz frame, painting each frame.
    const double frameMs = 1000.0 / 60;
    // The first page's height plus one gap stands for every page, so in a document of mixed page
    // sizes the pace and the distance are approximate.
    const double pageHeight = canvas->layout().pageRect(0)->height + app::CanvasLayout::pageGap;
    // At the default 4 pages per second a frame moves 4/60 of a page, so one page takes 15 frames.
    const double step = pageHeight * pagesPerSecond / 60;
    // Capped at the furthest scroll position; in a document shorter than the requested distance
    // the loop below could otherwise never reach its end.
    const double end = std::min(canvas->layout().maxScrollY(), pageHeight * scrollPages);
    int frames = 0, blankFrames = 0;
    // Both map a page index to a time on `clock`: when the page first came into view, and when it
    // was first seen sharp.
    std::map<int, qint64> appeared, sharp;
    QElapsedTimer pace;
    pace.start();
    while (canvas->contentY() < end) {
        canvas->scrollBy(0, step);
        qint64 now = clock.nsecsElapsed();
        for (int page : canvas->layout().visiblePages())
            appeared.emplace(page, now);
        ++frames;
        // Counted before the event loop runs again, so tiles that land during this frame's wait do
        // not hide that it began blank.
        if (canvas->blankVisiblePages() > 0)
            ++blankFrames;
        (void)canvas->renderFrame();
        // Let tiles land until the next frame is due.
        qint64 due = qint64(frames * frameMs);
        // Due times are counted from the start of the scroll (16 ms, 33 ms and so on), so one slow
        // frame does not shift the later ones. A frame that is already late skips this wait and
        // the sharpness checks in it.
        while (pace.elapsed() < due) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            qint64 t = clock.nsecsElapsed();
            for (auto& [page, when] : appeared)
                if (!sharp.count(page) && canvas->hasSharpTile(page))
                    sharp.emplace(page, t);
        }
    }
    double total = 0;
    int counted = 0;
    for (auto& [page, when] : appeared) {
        // Page 0 was already sharp before the scroll began and would pull the average down.
        if (page == 0)
            continue;
        auto found = sharp.find(page);
        // A page never seen sharp during the scroll is left out of the average; the page count
        // printed at the end shows how many were included.
        if (found == sharp.end())
            continue;
        total += double(std::max<qint64>(0, found->second - when)) / 1e6;
        ++counted;
    }
    fmt::print("scrolled {} pages at {:.0f} % and {} pages/s: {} frames, {} with a blank page ({:.1f} %); "
               "a newly visible page sharp after {:.1f} ms on average ({} pages)\n",
               scrollPages, zoom * 100, pagesPerSecond, frames, blankFrames, 100.0 * blankFrames / std::max(1, frames),
               counted ? total / counted : 0.0, counted);
    return 0;
}
