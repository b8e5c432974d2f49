#include "app/Canvas/CanvasPainter.h"
#include "RecordingActions.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace tanu;
using app::CanvasLayout;
using app::CanvasOverlay;
using app::CanvasPainter;
using app::CanvasScene;
using app::CanvasTheme;

namespace {

// One 200 × 100 page in a 224 × 124 viewport: in item space the page covers
// (12, 12)...(212, 112); page point (x, y) is item pixel (12 + x, 112 − y).
struct Scene {
    CanvasLayout layout;
    test::RecordingActions actions;
    CanvasOverlay overlay{layout, &actions};
    QImage tile;
    CanvasScene scene;

    Scene()
    {
        layout.setViewportSize({224, 124});
        layout.setPageSizes({{200, 100}});
        tile = QImage(200, 100, QImage::Format_RGB32);
        tile.fill(Qt::white);
        scene.layout = &layout;
        scene.overlay = &overlay;
        scene.tile = [this](int) { return tile.isNull() ? nullptr : &tile; };
    }
    QImage paint(qreal dpr = 1)
    {
        QImage image(int(224 * dpr), int(124 * dpr), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        CanvasPainter::paint(image, scene);
        return image;
    }
    static QPoint item(double x, double y) { return {int(12 + x), int(112 - y)}; }
    // A view point (y up) of page point (x, y).
    static platform::Point view(double x, double y) { return {12 + x, 12 + y}; }
};

testing::AssertionResult near(QRgb actual, QColor expected, int tolerance = 6)
{
    QColor a = QColor::fromRgb(actual);
    if (std::abs(a.red() - expected.red()) <= tolerance && std::abs(a.green() - expected.green()) <= tolerance &&
        std::abs(a.blue() - expected.blue()) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << a.red() << ", " << a.green() << ", " << a.blue()
                                       << ") expected (" << expected.red() << ", " << expected.green() << ", "
                                       << expected.blue() << ")";
}

// `colour` at `alpha` over white.
QColor overWhite(double r, double g, double b, double alpha)
{
    auto mix = [alpha](double c) { return int(std::lround((c * alpha + (1 - alpha)) * 255)); };
    return QColor(mix(r), mix(g), mix(b));
}

core::PDFEditItem box(platform::Rect rect)
{
    return core::PDFEditItem(platform::Uuid::random(), 0, core::PDFEditItemKind::rectangle, rect, "", "Helvetica", 14,
                             false, false, core::PDFEditColor(0, 0, 1, 1), std::nullopt, 2, 1, {}, std::nullopt,
                             std::nullopt, std::nullopt, false);
}

} // namespace

TEST(CanvasPainter, PagesOnTheBackgroundWithHighlightsAndQueuedRedactions)
{
    Scene s;
    s.tile.fill(QColor(0, 0, 255));
    s.scene.searchMatches = {{0, {{10, 10, 40, 20}}}, {0, {{100, 10, 40, 20}}}};
    s.scene.activeMatchIndex = 1;
    s.overlay.pendingRedactions = {core::RedactionRegion(platform::Uuid::random(), 0, {0.5, 0.6, 0.2, 0.2}),
                                   core::RedactionRegion(platform::Uuid::random(), 4, {0.1, 0.1, 0.2, 0.2})};
    QImage image = s.paint();
    EXPECT_TRUE(near(image.pixel(3, 3), QColor(CanvasPainter::background)));
    EXPECT_TRUE(near(image.pixel(Scene::item(5, 90)), QColor(0, 0, 255)));
    // Search highlights: the current one stronger and orange.
    QColor other = QColor::fromRgb(image.pixel(Scene::item(30, 20)));
    QColor current = QColor::fromRgb(image.pixel(Scene::item(120, 20)));
    EXPECT_GT(other.red(), 100);
    EXPECT_GT(other.green(), 80);
    EXPECT_GT(current.red(), other.red() - 1);
    EXPECT_LT(current.blue(), other.blue());
    // The queued redaction: dark fill at 0.8 over the blue page; region on a missing page not drawn.
    QColor redaction = QColor::fromRgb(image.pixel(Scene::item(120, 70)));
    EXPECT_NEAR(redaction.red(), std::lround(0.08 * 0.8 * 255), 3);
    EXPECT_NEAR(redaction.blue(), std::lround((0.04 * 0.8 + 0.2) * 255), 3);
    // Its solid outline at (100, 60)...(140, 80).
    QColor outline = QColor::fromRgb(image.pixel(Scene::item(120, 80)));
    EXPECT_GT(outline.red(), 150);
    EXPECT_LT(outline.green(), 120);

    // Without any image the page shows white.
    s.tile = QImage();
    EXPECT_TRUE(near(s.paint().pixel(Scene::item(5, 90)), Qt::white));
}

TEST(CanvasPainter, ItemsFramesAndTheResizeHandle)
{
    Scene s;
    core::PDFEditItem selected = box({0.1, 0.2, 0.3, 0.4}); // page (20, 20)...(80, 60)
    core::PDFEditItem other = box({0.6, 0.2, 0.3, 0.4});    // page (120, 20)...(180, 60)
    s.overlay.pendingEdits = {selected, other};
    s.overlay.selectedEditID = selected.id();

    // Outside edit mode the items are drawn by the engine (blue outline), without frames.
    QImage reading = s.paint();
    EXPECT_TRUE(near(reading.pixel(Scene::item(20, 40)), QColor(0, 0, 255), 30));
    EXPECT_TRUE(near(reading.pixel(Scene::item(80, 20)), QColor(0, 0, 255), 30));

    s.overlay.setEditMode(true);
    QImage editing = s.paint();
    // The handle: a filled amber circle centred on the lower right corner (80, 20).
    EXPECT_TRUE(near(editing.pixel(Scene::item(82, 18)), QColor(250, 173, 56), 10));
    EXPECT_TRUE(near(editing.pixel(Scene::item(78, 17)), QColor(250, 173, 56), 10));
    // Beyond the handle's 5-point radius nothing of it.
    EXPECT_TRUE(near(editing.pixel(Scene::item(88, 12)), Qt::white));
    // The selected frame is solid amber; the other item's is a faint dashed one.
    QColor frame = QColor::fromRgb(editing.pixel(Scene::item(50, 60)));
    EXPECT_GT(frame.red(), 200);
    EXPECT_LT(frame.blue(), 140);
    int dashed = 0;
    for (int x = 125; x < 175; ++x)
        if (QColor::fromRgb(editing.pixel(Scene::item(x, 60))).red() > 20)
            ++dashed;
    EXPECT_GT(dashed, 10) << dashed;
    EXPECT_LT(dashed, 45);
}

TEST(CanvasPainter, GesturePreviewsAndTheDraggedRedaction)
{
    { // Box gesture: translucent amber fill.
        Scene s;
        s.overlay.setEditMode(true);
        s.overlay.setActiveTool(core::PDFEditTool::rectangle);
        s.overlay.mouseDown(Scene::view(20, 20));
        s.overlay.mouseDragged(Scene::view(100, 80));
        EXPECT_TRUE(near(s.paint().pixel(Scene::item(60, 50)), overWhite(0.98, 0.68, 0.22, 0.16), 4));
    }
    { // Arrow: previewed in amber from the press on; after a drag along y = 50.
        Scene s;
        s.overlay.setEditMode(true);
        s.overlay.setActiveTool(core::PDFEditTool::arrow);
        s.overlay.mouseDown(Scene::view(20, 50));
        s.overlay.mouseDragged(Scene::view(150, 50));
        EXPECT_TRUE(near(s.paint().pixel(Scene::item(80, 50)), QColor(230, 133, 15), 40));
    }
    { // Ink: nothing for one point, the stroke from the second on.
        Scene s;
        s.overlay.setEditMode(true);
        s.overlay.setActiveTool(core::PDFEditTool::ink);
        s.overlay.mouseDown(Scene::view(20, 30));
        EXPECT_TRUE(near(s.paint().pixel(Scene::item(20, 30)), Qt::white));
        s.overlay.mouseDragged(Scene::view(160, 30));
        EXPECT_TRUE(near(s.paint().pixel(Scene::item(90, 30)), QColor(230, 133, 15), 40));
    }
    { // Redaction drag: translucent rose fill.
        Scene s;
        s.overlay.setRedactionMode(true);
        s.overlay.mouseDown(Scene::view(20, 20));
        s.overlay.mouseDragged(Scene::view(100, 80));
        EXPECT_TRUE(near(s.paint().pixel(Scene::item(60, 50)), overWhite(1.0, 0.39, 0.48, 0.25), 4));
    }
}

TEST(CanvasPainter, ReadingThemesColourTheWholeCanvas)
{
    Scene s;
    s.tile.fill(Qt::white);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            s.tile.setPixel(x, y, qRgb(0, 0, 0)); // black in the upper left corner
    s.overlay.pendingRedactions = {core::RedactionRegion(platform::Uuid::random(), 0, {0.5, 0.5, 0.2, 0.2})};

    s.scene.theme = CanvasTheme::sepia;
    QImage sepia = s.paint();
    EXPECT_TRUE(near(sepia.pixel(Scene::item(150, 20)), QColor(245, 229, 200), 1));
    EXPECT_TRUE(near(sepia.pixel(Scene::item(5, 95)), QColor(0, 0, 0), 1));

    s.scene.theme = CanvasTheme::darkInvert;
    QImage dark = s.paint();
    EXPECT_TRUE(near(dark.pixel(Scene::item(150, 20)), QColor(0, 0, 0), 1));
    EXPECT_TRUE(near(dark.pixel(Scene::item(5, 95)), QColor(255, 255, 255), 1));
    // The overlay is inverted with the page.
    QColor redaction = QColor::fromRgb(dark.pixel(Scene::item(120, 60)));
    EXPECT_GT(redaction.red(), 150);
}

TEST(CanvasPainter, DrawsAtTheDevicePixelRatio)
{
    Scene s;
    s.tile.fill(QColor(0, 0, 255));
    QImage image = s.paint(2);
    ASSERT_EQ(image.width(), 448);
    EXPECT_TRUE(near(image.pixel(2 * 12 + 4, 2 * 12 + 4), QColor(0, 0, 255)));
    EXPECT_TRUE(near(image.pixel(2 * 12 - 4, 2 * 12 + 4), QColor(CanvasPainter::background)));
}
