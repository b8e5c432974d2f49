#include "app/Canvas/PdfCanvasItem.h"
#include "RecordingActions.h"
#include "support/PdfFixtures.h"

#include <algorithm>

#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tanu;
using app::PdfCanvasItem;
using platform::Point;

namespace {

// Four pages; the first holds "Hello World", a link to the third page, a
// link to a local file and one to a web address.
test::TestDocument fourPagesDocument()
{
    test::TestDocument doc;
    test::TestPage first = test::textPage(600, 800, "");
    first.content = "BT /F1 24 Tf 100 600 Td (Hello World) Tj ET";
    first.annots = {
        "<< /Type /Annot /Subtype /Link /Rect [100 400 200 440] /Dest [PAGE2 /Fit] >>",
        "<< /Type /Annot /Subtype /Link /Rect [100 300 200 340] /A << /S /URI /URI (file:///etc/passwd) >> >>",
        "<< /Type /Annot /Subtype /Link /Rect [100 200 200 240] /A << /S /URI /URI (https://example.org/x) >> >>"};
    doc.pages = {first, test::textPage(600, 800, "two"), test::textPage(600, 800, "three"),
                 test::textPage(600, 300, "four")};
    return doc;
}

std::shared_ptr<const platform::Bytes> bytesOf(const test::TestDocument& doc)
{
    return std::make_shared<platform::Bytes>(test::toBytes(test::makePdf(doc)));
}

std::shared_ptr<const platform::Bytes> fourPages()
{
    return bytesOf(fourPagesDocument());
}

struct Canvas {
    QQuickWindow window;
    PdfCanvasItem* item = new PdfCanvasItem(window.contentItem());
    test::RecordingActions actions;
    app::CanvasState state;

    Canvas()
    {
        window.resize(700, 900);
        item->setSize({700, 900});
        item->setActions(&actions);
        window.show();
        state.document = {1, 0, fourPages()};
        item->refresh(state);
        EXPECT_TRUE(QTest::qWaitFor([&] { return item->isLoaded() && item->hasSharpTile(0); }, 60000));
    }
    // Item pixel (y down) of a point of a page (y up).
    QPoint itemPoint(int page, Point p) const
    {
        Point view = item->layout().viewFromPage(page, p);
        Point at = item->layout().toItem(view);
        return {int(std::lround(at.x)), int(std::lround(at.y))};
    }
    void refresh() { item->refresh(state); }
    bool everyPageSharp() const
    {
        for (int page = 0; page < item->pageCount(); ++page)
            if (!item->hasSharpTile(page))
                return false;
        return true;
    }
};

} // namespace

TEST(PdfCanvasItem, LoadsOffTheMainThreadAndShowsTheActivePage)
{
    Canvas c;
    EXPECT_EQ(c.item->pageCount(), 4);
    EXPECT_EQ(c.item->currentPage(), 0);
    QImage frame = c.item->renderFrame();
    // The rendered page: white paper, black text somewhere in "Hello World".
    EXPECT_EQ(QColor(frame.pixel(c.itemPoint(0, {50, 750}))), QColor(Qt::white));
    int dark = 0;
    for (int x = 100; x < 250; ++x)
        if (qGray(frame.pixel(c.itemPoint(0, {double(x), 608}))) < 100)
            ++dark;
    EXPECT_GT(dark, 10);

    // A new revision whose active page lies beyond the end: reload, limited
    // to the last page, and that page is written back to the studio.
    c.state.document.revision = 1;
    c.state.activePageIndex = 10;
    c.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.item->isLoaded(); }, 60000));
    EXPECT_EQ(c.item->currentPage(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c.actions.pages.empty(); }, 60000));
    EXPECT_EQ(c.actions.pages.back(), 3);
}

TEST(PdfCanvasItem, LinksGoToTheirPageOrOpenOnlyWebAddresses)
{
    Canvas c;
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.item->links(0) != nullptr; }, 60000));
    QTest::mouseClick(&c.window, Qt::LeftButton, {}, c.itemPoint(0, {150, 320})); // file: link
    QTest::mouseClick(&c.window, Qt::LeftButton, {}, c.itemPoint(0, {150, 220})); // https link
    QCoreApplication::processEvents();
    EXPECT_EQ(c.actions.urls, (std::vector<std::string>{"https://example.org/x"}));
    EXPECT_EQ(c.item->currentPage(), 0);
    QTest::mouseClick(&c.window, Qt::LeftButton, {}, c.itemPoint(0, {150, 420})); // to page 3
    EXPECT_EQ(c.item->currentPage(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c.actions.pages.empty(); }, 60000));
    EXPECT_EQ(c.actions.pages, (std::vector<int>{2}));

    const std::pair<const char*, bool> urls[] = {{"https://example.org/", true},
                                                 {"http://a.b/c?d", true},
                                                 {"mailto:someone@example.org", true},
                                                 {"file:///etc/passwd", false},
                                                 {"javascript:alert(1)", false},
                                                 {"/relative/path", false},
                                                 {"https://", false},
                                                 {"ftp://example.org/", false}};
    for (auto [url, ok] : urls)
        EXPECT_EQ(PdfCanvasItem::isOpenableUrl(url), ok) << url;
}

TEST(PdfCanvasItem, DraggedTextSelectionIsCopied)
{
    Canvas c;
    QTest::mousePress(&c.window, Qt::LeftButton, {}, c.itemPoint(0, {80, 650}));
    QTest::mouseMove(&c.window, c.itemPoint(0, {300, 620}));
    QTest::mouseMove(&c.window, c.itemPoint(0, {550, 560}));
    QTest::mouseRelease(&c.window, Qt::LeftButton, {}, c.itemPoint(0, {550, 560}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.item->hasSelection(); }, 60000));
    QTest::keyClick(&c.window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(c.actions.copied, (std::vector<std::string>{"Hello World"}));
    EXPECT_TRUE(c.actions.urls.empty());
}

TEST(PdfCanvasItem, PinchZoomIsWrittenBackAndSurvivesTheNextRefresh)
{
    Canvas c;
    c.item->zoomBy(1.5);
    ASSERT_EQ(c.actions.zooms.size(), 1u);
    EXPECT_NEAR(c.actions.zooms[0], 1.5, 1e-9);
    c.state.zoomFactor = c.actions.zooms[0]; // what the studio does with it
    c.refresh();
    EXPECT_NEAR(c.item->scaleFactor(), 1.5, 1e-9);
    // A difference of 0.005 or less is left alone; more is corrected.
    c.state.zoomFactor = 1.504;
    c.refresh();
    EXPECT_NEAR(c.item->scaleFactor(), 1.5, 1e-9);
    c.state.zoomFactor = 2;
    c.refresh();
    EXPECT_NEAR(c.item->scaleFactor(), 2, 1e-9);
    c.item->zoomBy(100);
    EXPECT_EQ(c.actions.zooms.back(), 4.0);
}

TEST(PdfCanvasItem, SearchMovesTheViewOnlyWhenTheMatchesChange)
{
    Canvas c;
    c.state.searchMatches = {{0, {{100, 600, 120, 24}}}, {2, {{72, 720, 40, 14}}}};
    c.state.activeMatchIndex = 1;
    c.refresh();
    EXPECT_EQ(c.item->currentPage(), 2);
    c.item->scrollBy(0, -10000); // the reader scrolls back to the top
    c.state.activePageIndex = 0;
    c.refresh();
    EXPECT_EQ(c.item->currentPage(), 0); // not pulled back to the match
    c.state.activeMatchIndex = 0;
    c.refresh();
    EXPECT_EQ(c.item->currentPage(), 0);
    c.state.activeMatchIndex = 1;
    c.refresh();
    EXPECT_EQ(c.item->currentPage(), 2);
}

TEST(PdfCanvasItem, EditGesturesAndKeysReachTheStudio)
{
    Canvas c;
    c.state.isEditMode = true;
    c.state.activeEditTool = core::PDFEditTool::rectangle;
    c.refresh();
    QTest::mousePress(&c.window, Qt::LeftButton, {}, c.itemPoint(0, {100, 500}));
    QTest::mouseMove(&c.window, c.itemPoint(0, {200, 450}));
    QTest::mouseMove(&c.window, c.itemPoint(0, {300, 400}));
    QTest::mouseRelease(&c.window, Qt::LeftButton, {}, c.itemPoint(0, {300, 400}));
    ASSERT_EQ(c.actions.made.size(), 1u);
    EXPECT_EQ(c.actions.made[0].pageIndex, 0);
    EXPECT_NEAR(c.actions.made[0].rect.x, 100.0 / 600, 0.01);
    EXPECT_NEAR(c.actions.made[0].rect.y, 400.0 / 800, 0.01);
    EXPECT_NEAR(c.actions.made[0].rect.width, 200.0 / 600, 0.01);
    ASSERT_EQ(c.actions.added.size(), 1u);

    // The studio selects the new item; Delete removes it, Escape clears the selection.
    c.state.pendingEdits = c.actions.added;
    c.state.selectedEditID = c.actions.added[0].id();
    c.refresh();
    c.actions.calls.clear();
    QTest::keyClick(&c.window, Qt::Key_Delete);
    QTest::keyClick(&c.window, Qt::Key_Escape);
    EXPECT_EQ(c.actions.calls, (std::vector<std::string>{"delete", "deselect"}));

    // Redaction mode: a drag queues a region on the page.
    c.state.isEditMode = false;
    c.state.isRedactionMode = true;
    c.refresh();
    QTest::mousePress(&c.window, Qt::LeftButton, {}, c.itemPoint(0, {100, 600}));
    QTest::mouseMove(&c.window, c.itemPoint(0, {250, 580}));
    QTest::mouseRelease(&c.window, Qt::LeftButton, {}, c.itemPoint(0, {250, 580}));
    ASSERT_EQ(c.actions.redactions.size(), 1u);
    EXPECT_NEAR(c.actions.redactions[0].normalizedRect.width, 150.0 / 600, 0.01);
}

TEST(PdfCanvasItem, ChangesNameEachPartOfTheStateThatMoved)
{
    app::CanvasState base;
    base.document = {1, 0, fourPages()};
    const struct {
        const char* what;
        void (*change)(app::CanvasState&);
        app::CanvasChanges expected;
    } cases[] = {
        {"nothing", [](app::CanvasState&) {}, {}},
        {"revision", [](app::CanvasState& s) { s.document.revision = 1; }, {.document = true}},
        {"bytes", [](app::CanvasState& s) { s.document.bytes = fourPages(); }, {.document = true}},
        {"page", [](app::CanvasState& s) { s.activePageIndex = 2; }, {.page = true}},
        {"zoom", [](app::CanvasState& s) { s.zoomFactor = 2; }, {.zoom = true}},
        {"matches",
         [](app::CanvasState& s) {
             s.searchMatches = {{0, {{1, 2, 3, 4}}}};
         },
         {.matches = true}},
        {"current match", [](app::CanvasState& s) { s.activeMatchIndex = 0; }, {.matches = true}},
        {"edit mode", [](app::CanvasState& s) { s.isEditMode = true; }, {.overlay = true}},
        {"tool", [](app::CanvasState& s) { s.activeEditTool = core::PDFEditTool::rectangle; }, {.overlay = true}},
        {"boxes",
         [](app::CanvasState& s) {
             s.pendingRedactions.push_back({platform::Uuid::random(), 0, {0.1, 0.1, 0.2, 0.2}});
         },
         {.overlay = true}},
    };
    for (const auto& c : cases) {
        app::CanvasState after = base;
        c.change(after);
        const auto got = app::CanvasChanges::between(base, after);
        EXPECT_EQ(got.document, c.expected.document) << c.what;
        EXPECT_EQ(got.page, c.expected.page) << c.what;
        EXPECT_EQ(got.zoom, c.expected.zoom) << c.what;
        EXPECT_EQ(got.matches, c.expected.matches) << c.what;
        EXPECT_EQ(got.overlay, c.expected.overlay) << c.what;
        EXPECT_EQ(got.any(), std::string(c.what) != "nothing") << c.what;
    }
}

namespace {
// Counts the frames the window draws with it in them.
struct FrameCounter : QQuickPaintedItem {
    using QQuickPaintedItem::QQuickPaintedItem;
    int painted = 0;
    void paint(QPainter*) override { ++painted; }
};
} // namespace

// A refresh that changes nothing the canvas shows (a job's progress, a
// title) does not repaint it: the next frame of the window leaves it alone.
TEST(PdfCanvasItem, ARefreshThatChangesNothingShownPaintsNothing)
{
    Canvas c;
    auto* other = new FrameCounter(c.window.contentItem());
    other->setSize({10, 10});
    // Every page drawn and every size read: the canvas has nothing more coming.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.everyPageSharp() && !c.item->isDrawing(); }, 60000));
    const auto nextFrame = [&] {
        const int before = other->painted;
        other->update();
        return QTest::qWaitFor([&] { return other->painted > before; }, 60000);
    };
    ASSERT_TRUE(nextFrame());
    const int painted = c.item->paintedFrames();
    for (int i = 0; i < 5; ++i)
        c.refresh();
    ASSERT_TRUE(nextFrame());
    EXPECT_EQ(c.item->paintedFrames(), painted);

    c.state.searchMatches = {{0, {{100, 600, 120, 24}}}};
    c.refresh();
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.item->paintedFrames() > painted; }, 60000));
}

// A revision keeps the pictures of the pages it did not change: a turned
// page shows its old picture until it is drawn again, and only it is drawn;
// moved pages keep theirs and nothing is drawn at all; a revision with the
// same bytes (a save) keeps every picture whatever it is told.
TEST(PdfCanvasItem, ARevisionDrawsOnlyThePagesItChanged)
{
    Canvas c;
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.everyPageSharp() && !c.item->isDrawing(); }, 60000));
    QSignalSpy arrived(c.item, &PdfCanvasItem::tileArrived);
    test::TestDocument doc = fourPagesDocument();
    const auto next = [&](std::vector<app::CanvasPageOrigin> origins) {
        c.state.document.originRevision = c.state.document.revision;
        c.state.document.revision += 1;
        c.state.document.bytes = bytesOf(doc);
        c.state.document.origins = std::make_shared<const std::vector<app::CanvasPageOrigin>>(std::move(origins));
        c.refresh();
    };

    doc.pages[0].rotate = 90;
    next({{0, false}, {1, true}, {2, true}, {3, true}}); // page 1 turned
    EXPECT_EQ(c.item->blankVisiblePages(), 0) << "the old picture stands in";
    EXPECT_FALSE(c.item->hasSharpTile(0));
    for (int page : {1, 2, 3})
        EXPECT_TRUE(c.item->hasSharpTile(page)) << page;
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.item->hasSharpTile(0) && !c.item->isDrawing(); }, 60000));
    EXPECT_EQ(arrived.count(), 1) << "only the turned page is drawn again";

    const std::size_t pictures = c.item->tiles().count();
    std::rotate(doc.pages.begin(), doc.pages.begin() + 3, doc.pages.end());
    next({{3, true}, {0, true}, {1, true}, {2, true}}); // the last page moved to the front
    for (int page : {0, 1, 2, 3})
        EXPECT_TRUE(c.item->hasSharpTile(page)) << page;
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.item->hasEveryPageSize() && !c.item->isDrawing(); }, 60000));
    EXPECT_EQ(arrived.count(), 1) << "a move draws nothing";
    EXPECT_EQ(c.item->tiles().count(), pictures) << "the old revision's pictures were handed over, not copied";

    next({{0, false}, {1, false}, {2, false}, {3, false}}); // the same bytes anew, nothing said
    for (int page : {0, 1, 2, 3})
        EXPECT_TRUE(c.item->hasSharpTile(page)) << page;
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.item->hasEveryPageSize() && !c.item->isDrawing(); }, 60000));
    EXPECT_EQ(arrived.count(), 1) << "bytes that did not change draw nothing";
}

// A page in view without any picture gets a quick small one first, so a
// jump far away never shows it empty for long, where a small one is drawn
// quicker; a page with a stand-in or a smaller picture waits for its sharp
// one only.
TEST(PdfCanvasItem, APageInViewWithoutAPictureGetsAQuickSmallOneFirst)
{
    app::CanvasTileCache tiles;
    const int sharp = app::CanvasTileKey::quantize(2.0);
    QImage image(4, 4, QImage::Format_RGB32);
    tiles.insert({1, 5, 0, sharp}, image);
    tiles.insert({1, 4, 1, sharp}, image);
    tiles.carry(1, 4, 5, {{-1, false}, {1, false}}); // page 1 turned: a stand-in
    tiles.insert({1, 5, 3, app::CanvasTileKey::quantize(1.0)}, image);
    auto plan = PdfCanvasItem::planTiles(tiles, 1, 5, {0, 1, 2, 3}, {4}, 2.0);
    std::vector<std::pair<int, int>> got;
    for (const auto& r : plan)
        got.push_back({r.key.page, r.key.pixelScale});
    const int quick = app::CanvasTileKey::quantize(2.0 * PdfCanvasItem::quickScale);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{2, quick}, {1, sharp}, {2, sharp}, {3, sharp}, {4, sharp}}));
    EXPECT_NEAR(plan.front().pixelsPerPoint, 0.5, 1e-9);

    // At 1 pixel a point the small picture would be drawn at half the
    // scale (pages are drawn at 36 dpi at least): the sharp one comes first.
    plan = PdfCanvasItem::planTiles(tiles, 1, 5, {2}, {}, 1.0);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan.front().key.pixelScale, app::CanvasTileKey::quantize(1.0));
}

// The page that fills most of the view is drawn first: the edge of the page
// above it, at the top of the view, waits.
TEST(PdfCanvasItem, ThePageThatFillsMostOfTheViewIsDrawnFirst)
{
    Canvas c;
    // One reader: the pictures come in the order asked.
    c.item->setPictureSource(std::make_shared<app::PagePictureSource>(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.item->isLoaded() && c.item->hasSharpTile(0); }, 60000));
    // The last 30 points of page 1 at the top, page 2 below.
    c.item->setContentY(c.item->layout().pageRect(0)->height * 2 + app::CanvasLayout::margin +
                        app::CanvasLayout::pageGap * 2 - 40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c.item->isDrawing(); }, 60000));
    std::vector<int> drawn;
    QObject::connect(&c.item->pictureSource(), &app::PagePictureSource::pictureArrived, [&](app::CanvasTileKey key) {
        if (key.pixelScale == app::CanvasTileKey::quantize(1.5))
            drawn.push_back(key.page);
    });
    c.state.zoomFactor = 1.5;
    c.refresh();
    ASSERT_EQ(c.item->layout().visiblePages(), (std::vector<int>{1, 2}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn.size() >= 2; }, 60000));
    EXPECT_EQ(drawn[0], 2);
    EXPECT_EQ(drawn[1], 1);
}
