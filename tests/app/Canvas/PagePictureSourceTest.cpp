// One source of page pictures under a canvas and its thumbnails, in a real
// window: the readers they share, and the pictures a revision keeps.
#include "app/Canvas/PagePictureItem.h"
#include "app/Canvas/PdfCanvasItem.h"
#include "core/Engine/PDFPageRenderer.h"
#include "platform/pdf/PdfPageReader.h"
#include "support/PdfFixtures.h"

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <map>

using namespace tanu;
using app::CanvasPageOrigin;
using app::PagePictureItem;

namespace {

struct Studio {
    test::TestDocument doc;
    std::shared_ptr<app::PagePictureSource> source = std::make_shared<app::PagePictureSource>(2);
    QQuickWindow window;
    app::PdfCanvasItem* canvas = new app::PdfCanvasItem(window.contentItem());
    std::vector<PagePictureItem*> thumbnails;
    app::CanvasState state;

    Studio()
    {
        for (const char* text : {"one", "two", "three", "four"})
            doc.pages.push_back(test::textPage(600, 800, text));
        window.resize(800, 900);
        canvas->setPictureSource(source);
        canvas->setPosition({100, 0});
        canvas->setSize({700, 900});
        for (int page = 0; page < 4; ++page) {
            auto* thumbnail = new PagePictureItem(window.contentItem());
            thumbnail->setSize({100, 150});
            thumbnail->setY(page * 160);
            thumbnail->setSource(source.get());
            thumbnail->setPage(page);
            thumbnails.push_back(thumbnail);
        }
        window.show();
        state.document = {source->newIdentity(), 0, bytes()};
        show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return settled(); }, 60000));
    }
    std::shared_ptr<const platform::Bytes> bytes() const
    {
        return std::make_shared<platform::Bytes>(test::toBytes(test::makePdf(doc)));
    }
    // As the studio's bridge shows the active document.
    void show()
    {
        source->show(state.document);
        canvas->refresh(state);
    }
    void next(std::vector<CanvasPageOrigin> origins)
    {
        state.document.originRevision = state.document.revision;
        state.document.revision += 1;
        state.document.bytes = bytes();
        state.document.origins = std::make_shared<const std::vector<CanvasPageOrigin>>(std::move(origins));
        show();
    }
    // A thumbnail has its picture at its own scale or a sharper one (the canvas's).
    bool thumbnailSharp(int page) const
    {
        const PagePictureItem* thumbnail = thumbnails[size_t(page)];
        const auto& shown = source->shown();
        return thumbnail->wantedScale() > 0 &&
               source->pictures().hasSharp({shown.identity, shown.revision, page, thumbnail->wantedScale()});
    }
    bool settled() const
    {
        if (!canvas->hasEveryPageSize() || canvas->isDrawing())
            return false;
        for (int page = 0; page < int(thumbnails.size()); ++page)
            if (!thumbnailSharp(page) || !thumbnails[size_t(page)]->isReady())
                return false;
        return true;
    }
    bool landscape(int page) const
    {
        const QImage& picture = thumbnails[size_t(page)]->picture();
        return picture.width() > picture.height();
    }
};

} // namespace

// The canvas and every thumbnail draw through the readers of one budget,
// and a revision whose bytes did not change opens none.
TEST(PagePictureSource, TheCanvasAndTheThumbnailsShareOneBudgetOfReaders)
{
    Studio s;
    EXPECT_EQ(s.source->readerBudget(), 2);
    EXPECT_LE(s.source->readersOpened(), 2);
    EXPECT_GE(s.source->readersOpened(), 1);
    EXPECT_TRUE(s.canvas->hasSharpTile(0));

    // Counted once the first showing's work is over: a reader may still be
    // opening for it when every picture is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.source->isIdle(); }, 60000));
    const int opened = s.source->readersOpened();
    QSignalSpy arrived(s.source.get(), &app::PagePictureSource::pictureArrived);
    s.next({{0, false}, {1, false}, {2, false}, {3, false}}); // saved: the same bytes anew
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.settled() && s.source->isIdle(); }, 60000));
    // Its queries may run side by side, on a second reader within the
    // budget; none reads the bytes anew in place of one open.
    EXPECT_LE(s.source->readersOpened(), std::max(opened, s.source->readerBudget()));
    EXPECT_EQ(arrived.count(), 0);

    // Idle, the source keeps one reader for what comes next.
    s.source->closeIdleReaders();
    EXPECT_EQ(s.source->openReaders(), 1);
}

// A thumbnail's picture is drawn at the thumbnail's own size, however far
// below the least resolution of exported rasters that is.
TEST(PagePictureSource, AThumbnailIsDrawnAtItsOwnSize)
{
    test::TestDocument doc;
    doc.pages.push_back(test::textPage(600, 800, "one"));
    auto source = std::make_shared<app::PagePictureSource>(1);
    QQuickWindow window;
    window.resize(200, 200);
    auto* thumbnail = new PagePictureItem(window.contentItem());
    thumbnail->setSize({60, 150});
    thumbnail->setSource(source.get());
    thumbnail->setPage(0);
    window.show();
    source->show({source->newIdentity(), 0, std::make_shared<platform::Bytes>(test::toBytes(test::makePdf(doc)))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnail->isReady(); }, 60000));
    const double dpr = window.effectiveDevicePixelRatio();
    EXPECT_EQ(thumbnail->picture().width(), std::lround(60 * dpr)) << "60 px wide: a tenth of a pixel a point";
    EXPECT_EQ(thumbnail->picture().height(), std::lround(80 * dpr));
}

// A page operation draws again only the pages it changed, for the canvas
// and the thumbnails alike, and no thumbnail that showed a picture is ever
// left without one meanwhile.
TEST(PagePictureSource, APageOperationDrawsOnlyWhatItChangedAndNoPictureGoesBlank)
{
    Studio s;
    std::map<int, int> drawn;
    QObject::connect(s.source.get(), &app::PagePictureSource::pictureArrived,
                     [&](app::CanvasTileKey key) { ++drawn[key.page]; });
    bool blank = false;
    for (PagePictureItem* thumbnail : s.thumbnails)
        QObject::connect(thumbnail, &PagePictureItem::pictureChanged,
                         [&, thumbnail] { blank = blank || !thumbnail->isReady(); });
    // The pages drawn since the step before, each with its number of pictures.
    const auto settle = [&](const char* step, int newPages = 0) {
        for (PagePictureItem* thumbnail : s.thumbnails)
            EXPECT_TRUE(thumbnail->isReady()) << step << ": page " << thumbnail->page();
        EXPECT_LE(s.canvas->blankVisiblePages(), newPages) << step;
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.settled(); }, 60000)) << step;
        EXPECT_FALSE(blank) << step;
        std::map<int, int> was = drawn;
        drawn.clear();
        return was;
    };

    s.doc.pages[1].rotate = 90;
    s.next({{0, true}, {1, false}, {2, true}, {3, true}});
    EXPECT_FALSE(s.landscape(1)) << "the old picture stands in until the turned one is drawn";
    auto turned = settle("turn");
    EXPECT_EQ(turned.size(), 1u);
    EXPECT_TRUE(turned.count(1)) << "only the turned page is drawn";
    EXPECT_TRUE(s.landscape(1));

    s.doc.pages.erase(s.doc.pages.begin());
    s.next({{1, true}, {2, true}, {3, true}});
    delete s.thumbnails.back(); // the last row goes with its page
    s.thumbnails.pop_back();
    EXPECT_TRUE(s.landscape(0)) << "the turned page moved up with its picture";
    EXPECT_EQ(settle("delete"), (std::map<int, int>{}));

    s.doc.pages.insert(s.doc.pages.begin() + 1, test::textPage(600, 800, "new"));
    s.next({{0, true}, {-1, false}, {1, true}, {2, true}});
    auto inserted = settle("insert", 1);
    EXPECT_EQ(inserted.size(), 1u);
    EXPECT_TRUE(inserted.count(1)) << "only the new page is drawn";
}

// After a jump, what the pages shown need once drawn (their links) waits
// for the canvas's pictures, on the reader that has read that far: no
// reader is opened to walk the page tree again for it.
TEST(PagePictureSource, ThePagesLinksWaitForTheirPicturesOnTheReaderThatReachedThem)
{
    Studio s;
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.source->isIdle(); }, 60000));
    s.source->closeIdleReaders();
    ASSERT_EQ(s.source->openReaders(), 1);
    const int opened = s.source->readersOpened();

    const auto& shown = s.source->shown();
    std::vector<std::string> done;
    QObject::connect(s.source.get(), &app::PagePictureSource::pictureArrived,
                     [&](app::CanvasTileKey key) { done.push_back("picture " + std::to_string(key.pixelScale)); });
    const int client = 0;
    std::vector<app::PagePictureSource::Request> wanted;
    for (double scale : {2.0, 3.0})
        wanted.push_back({{shown.identity, shown.revision, 3, app::CanvasTileKey::quantize(scale)}, scale});
    s.source->request(&client, app::PagePictureSource::Priority::canvas, shown, wanted);
    s.source->query(
        shown, 3,
        [&](const core::PDFPageRenderer& reader) {
            (void)reader.reader().links(3);
            return std::function<void()>([&] { done.push_back("links"); });
        },
        app::PagePictureSource::QueryOrder::afterCanvas);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.size() == 3 && s.source->isIdle(); }, 60000));
    EXPECT_EQ(done, (std::vector<std::string>{"picture 2000", "picture 3000", "links"}));
    EXPECT_EQ(s.source->readersOpened(), opened);
}

// Long work in steps goes on behind the pictures: a picture asked for while
// every reader is at a step is drawn between two steps, and the steps go on
// until they say they are done, with a reader of the bytes or, for bytes that
// cannot be read, none.
TEST(PagePictureSource, StepsGoOnBehindThePicturesAskedForMeanwhile)
{
    Studio s;
    std::atomic_bool drawn = false;
    std::atomic_bool timedOut = false;
    std::atomic_int steps = 0, stepsWithoutReader = 0;
    QElapsedTimer clock;
    clock.start();
    auto step = [&](const core::PDFPageRenderer* reader) {
        ++steps;
        if (!reader)
            ++stepsWithoutReader;
        if (clock.elapsed() > 60000)
            timedOut = true;
        return !drawn && !timedOut;
    };
    for (int i = 0; i < s.source->readerBudget(); ++i)
        s.source->readInSteps(s.state.document.bytes, step);
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps > 10 * s.source->readerBudget(); }, 60000));
    QObject::connect(s.source.get(), &app::PagePictureSource::pictureArrived, [&] { drawn = true; });
    s.state.zoomFactor = 1.5;
    s.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.source->isIdle(); }, 70000));
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(timedOut) << "the pictures waited for the steps";
    EXPECT_EQ(stepsWithoutReader, 0);
    EXPECT_LE(s.source->readersOpened(), s.source->readerBudget());

    steps = 0;
    drawn = false;
    s.source->readInSteps(std::make_shared<platform::Bytes>(test::toBytes("not a PDF")),
                          [&](const core::PDFPageRenderer* reader) {
                              ++steps;
                              if (!reader)
                                  ++stepsWithoutReader;
                              return steps < 3;
                          });
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.source->isIdle(); }, 60000));
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(stepsWithoutReader, 3);
}
