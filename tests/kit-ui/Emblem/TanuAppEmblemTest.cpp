/*
 * Compares the emblems shown in QML with the PNGs of TanuEmblemRenderer, pixel by pixel, and
 * checks the image provider behind them. One test renders a small scene in a real window and grabs
 * it; another makes two engines in a row and looks for the provider in each. The last calls the
 * provider directly with good and bad ids. TanuKitUi::initialize has to run on an engine before
 * QML that imports TanuKit is loaded into it.
 */
#include "kit-ui/Emblem/TanuEmblemImageProvider.h"
#include "kit-ui/TanuKitUi.h"

#include "kit/Design/TanuAppIdentity.h"
#include "kit/Design/TanuEmblemRenderer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using tanu::kit::TanuAppIdentity;
using tanu::kit::TanuEmblemRenderer;
using tanu::kit::ui::TanuEmblemImageProvider;

namespace {

// The largest difference of one channel between the picture's square at
// (x, y) and the renderer's own PNG of `pixels` drawn over black.
int largestDifference(const QImage& picture, int x, int y, TanuAppIdentity app, int pixels)
{
    // Works in device pixels, so callers multiply both position and size by the screen ratio. A
    // result of 0 means an exact match in red, green and blue; alpha is not compared.
    const auto png = TanuEmblemRenderer::pngData(app, pixels);
    // 256 lies above the largest possible channel difference, 255, so a missing or wrongly sized
    // PNG cannot pass for a close match.
    if (!png)
        return 256;
    const QImage expected =
        QImage::fromData(png->data(), int(png->size()), "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (expected.width() != pixels)
        return 256;
    int worst = 0;
    for (int row = 0; row < pixels; ++row) {
        for (int column = 0; column < pixels; ++column) {
            // Over black, the premultiplied colour is what shows.
            const QRgb want = expected.pixel(column, row);
            // Neither image is scaled here, so a shift of even one pixel in the view shows up as a
            // difference along the edges.
            const QRgb got = picture.pixel(x + column, y + row);
            worst = std::max({worst, std::abs(qRed(want) - qRed(got)), std::abs(qGreen(want) - qGreen(got)),
                              std::abs(qBlue(want) - qBlue(got))});
        }
    }
    return worst;
}

void settle(int milliseconds)
{
    // processEvents returns as soon as nothing is pending, so it is repeated until the time is up;
    // this gives the window a chance to appear and paint.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

// Run twice by ctest: at the screen's ratio 1, and with QT_SCALE_FACTOR=2.
TEST(TanuAppEmblemTest, ViewShowsTheRenderersPixelsAtTheScreensRatio)
{
    // Declared before the view, which uses it, so that it is destroyed after the view.
    QQmlEngine engine;
    tanu::kit::ui::TanuKitUi::initialize(engine);
    QQuickView view(&engine, nullptr);
    QTemporaryFile scene(QDir::tempPath() + QStringLiteral("/emblem-XXXXXX.qml"));
    ASSERT_TRUE(scene.open());
    scene.write(R"(
        import QtQuick
        import TanuKit
        Rectangle {
            width: 200; height: 140; color: "black"
            TanuAppEmblem { x: 0; y: 0; app: "tanupdf"; size: 128 }
            TanuAppEmblem { x: 140; y: 0; app: "tanupdf"; size: 32 }
            TanuAppEmblem { x: 140; y: 40; app: "tanucalendar"; size: 16 }
            TanuAppEmblem { x: 160; y: 40; app: "nosuchproduct"; size: 16 }
        })");
    // Closing flushes the scene to disk for the QML loader; the file itself stays until the
    // QTemporaryFile goes out of scope.
    scene.close();
    view.setSource(QUrl::fromLocalFile(scene.fileName()));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    view.show();
    settle(100);
    // The grab is in device pixels: at ratio 2 the 200 point wide scene gives 400 pixels, and the
    // emblem at x 140 starts at pixel 280.
    const QImage picture = view.grabWindow().convertToFormat(QImage::Format_RGB32);
    const double ratio = view.devicePixelRatio();
    ASSERT_TRUE(ratio == 1 || ratio == 2) << ratio;
    // Without this check the scaled run could fall back to ratio 1 and still pass everything
    // below.
    if (qgetenv("QT_SCALE_FACTOR") == "2") {
        EXPECT_EQ(ratio, 2);
    }
    const int r = int(ratio);
    ASSERT_EQ(picture.width(), 200 * r);

    EXPECT_EQ(largestDifference(picture, 0, 0, TanuAppIdentity::tanuPDF, 128 * r), 0) << "128 points at ratio " << r;
    EXPECT_EQ(largestDifference(picture, 140 * r, 0, TanuAppIdentity::tanuPDF, 32 * r), 0) << "32 points";
    EXPECT_EQ(largestDifference(picture, 140 * r, 40 * r, TanuAppIdentity::tanuCalendar, 16 * r), 0) << "16 points";
    // Upright: the folded corner is at the top right, so the sheet's top-right
    // pixel is darker than its top-left shoulder.
    const QColor foldArea = picture.pixelColor(int(128 * r * 0.66), int(128 * r * 0.26));
    // The two samples mirror each other about the middle, at 0.34 and 0.66 of the width and at the
    // same height. At ratio 1 they are pixels (43, 33) and (84, 33).
    const QColor sheetArea = picture.pixelColor(int(128 * r * 0.34), int(128 * r * 0.26));
    EXPECT_LT(foldArea.lightness(), sheetArea.lightness());
    // An unknown product shows nothing.
    for (int y = 40 * r; y < 56 * r; ++y)
        for (int x = 160 * r; x < 176 * r; ++x)
            ASSERT_EQ(picture.pixel(x, y), qRgb(0, 0, 0));
}

// Qt starts the module's plugin on the first engine of a process alone:
// the engines after it have the emblems too.
TEST(TanuAppEmblemTest, EveryEngineOfTheProcessServesTheEmblems)
{
    // Each engine is gone before the next is made, so the second pass shows that the provider is
    // registered per engine and not left over from the first.
    for (int i = 0; i < 2; ++i) {
        QQmlEngine engine;
        tanu::kit::ui::TanuKitUi::initialize(engine);
        QQmlComponent component(&engine);
        // The item is empty; the import alone is what loads the module into the engine.
        component.setData("import QtQuick\nimport TanuKit\nItem {}", QUrl());
        std::unique_ptr<QObject> item(component.create());
        ASSERT_TRUE(item) << component.errorString().toStdString();
        EXPECT_NE(engine.imageProvider(QString::fromLatin1(TanuEmblemImageProvider::providerId)), nullptr)
            << "engine " << i;
    }
}

TEST(TanuAppEmblemTest, ProviderIdsAndTemplates)
{
    // A valid id is product/points@ratio, optionally followed by /template/ and a six-digit hex
    // colour. The size must be a finite number, so "inf" is refused, and a missing ratio is
    // refused as well.
    const struct {
        const char* id;
        bool valid;
    } cases[] = {
        {"tanupdf/24@2", true},
        {"tanupdf/24@1/template/ffb84d", true},
        {"tanupdf/24", false},
        {"tanupdf/x@2", false},
        {"tanupdf/24@2/template/zz", false},
        {"tanupdf/24@2/other/ffffff", false},
        {"tanupdf/inf@2", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TanuEmblemImageProvider::parse(QString::fromLatin1(c.id)).has_value(), c.valid) << c.id;

    TanuEmblemImageProvider provider;
    QSize size;
    const QImage glass = provider.requestImage(QStringLiteral("tanupdf/24@2"), &size, {});
    // 24 points at ratio 2 give 48 pixels; the reported size is in pixels.
    EXPECT_EQ(size, QSize(48, 48));
    const QImage tinted = provider.requestImage(QStringLiteral("tanupdf/24@2/template/ffb84d"), &size, {});
    ASSERT_EQ(tinted.size(), glass.size());
    // The template keeps the shape's coverage, in the one colour.
    for (int y = 0; y < 48; y += 3) {
        // Every third pixel in both directions is enough, 256 samples in all.
        for (int x = 0; x < 48; x += 3) {
            const QColor a = glass.pixelColor(x, y), b = tinted.pixelColor(x, y);
            EXPECT_NEAR(a.alpha(), b.alpha(), 1);
            // At low alpha, rounding can shift a colour stored premultiplied, so the exact colour
            // is only asked of nearly opaque pixels. The mask drops alpha before comparing.
            if (b.alpha() > 200) {
                EXPECT_EQ(b.rgb() & 0xFFFFFF, 0xFFB84Du);
            }
        }
    }
    // Parsing and drawing are separate steps: a well-formed id of an unknown product yields a null
    // image and also resets the size left by the earlier call.
    EXPECT_TRUE(provider.requestImage(QStringLiteral("nosuchproduct/24@2"), &size, {}).isNull());
    EXPECT_EQ(size, QSize(0, 0));
    // Small sizes follow the renderer's rules: 4 points count as 10, at least 16 pixels.
    EXPECT_EQ(provider.requestImage(QStringLiteral("tanupdf/4@1"), &size, {}).size(), QSize(16, 16));
}
