// The signature pad under synthetic mouse input: strokes are captured,
// stored in the preferences, drawn, drawn again after a restart, cleared.
#include "app/Views/Inspector/InspectorViewTest.h"
#include "app/Views/Inspector/SignaturePadUIState.h"

using namespace tanu::studio::test;
using tanu::app::SignaturePadUIState;
using tanu::studio::VORUdovarViewModel;

namespace {

// Drives the pad with window mouse events and reads the outcome in three places: the strokes in
// the editing model, the stored preference, and the pixels of the grabbed window. The helpers take
// positions relative to the drawing surface, so a test needs no window offsets. showPad() has to
// run first, because the others need the window and the surface item it creates.
class SignaturePadViewTest : public InspectorViewTest {
  protected:
    // The pad 300 wide in a larger window, so that drags can leave it.
    void showPad() { show("Item { SignatureDrawingPadView { x: 50; y: 40; width: 300 } }", 420, 240); }
    // Surface pixels in, window pixels out. Positions beyond the surface are allowed: mapToScene()
    // only converts them, so -40 lands near window x 10, left of the pad but still inside the
    // window. A missing surface is reported and gives (0,0).
    QPoint onSurface(double x, double y)
    {
        QQuickItem* surface = item("signatureSurface");
        EXPECT_NE(surface, nullptr);
        return surface ? surface->mapToScene(QPointF(x, y)).toPoint() : QPoint();
    }
    // A drag through surface positions (press at the first, release at the last).
    void drag(const std::vector<QPointF>& path)
    {
        // The path needs at least one point, as front() and back() are read unchecked. A path of
        // one point becomes a press and release without a move, which is a plain click.
        QTest::mousePress(host.get(), Qt::LeftButton, Qt::NoModifier, onSurface(path.front().x(), path.front().y()));
        // Starts at 1 because the press has already used the first point.
        for (std::size_t i = 1; i < path.size(); ++i)
            QTest::mouseMove(host.get(), onSurface(path[i].x(), path[i].y()));
        // Releases where the last move ended, so the release brings no new position.
        QTest::mouseRelease(host.get(), Qt::LeftButton, Qt::NoModifier, onSurface(path.back().x(), path.back().y()));
        settle();
    }
    // Dark pixels (ink) on the white surface.
    int inkPixels()
    {
        // The surface is used without a null check, so the pad must be shown before ink is
        // counted.
        QQuickItem* surface = item("signatureSurface");
        const QImage image = host->grabWindow();
        // The scene rectangle indexes the grabbed image directly, which needs one image pixel per
        // scene unit.
        const QRectF r = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()));
        int dark = 0;
        // Three pixels are left out on every side so that the surface's edge isn't counted as ink.
        for (int y = int(r.top()) + 3; y < int(r.bottom()) - 3; ++y)
            for (int x = int(r.left()) + 3; x < int(r.right()) - 3; ++x)
                if (qGray(image.pixel(x, y)) < 90)
                    ++dark;
        return dark;
    }
    // Tells only whether the key exists, not what it holds. Clearing must therefore remove the
    // entry, since an empty value left behind would still count as stored.
    bool storedSignature() const { return preferences->data(VORUdovarViewModel::signatureKey).has_value(); }
};

} // namespace

TEST(SignaturePadUIStateTest, PositionsBecomePadPointsClampedIntoTheUnitSquare)
{
    // The y axis is flipped: 0 is the top in the view and the bottom in pad points. On a 300 by 84
    // surface, (150, 42) gives (0.5, 0.5). (-20, 40) clamps x to 0 and gives y = 1 - 40/84, about
    // 0.524. (75, 200) gives x = 75/300 = 0.25, and y clamps to 0 because 200 is below the
    // surface.
    const struct {
        double x, y, expectedX, expectedY;
    } cases[] = {{0, 0, 0, 1},     {300, 84, 1, 0},   {150, 42, 0.5, 0.5}, {-20, 40, 0, 1 - 40.0 / 84},
                 {320, -10, 1, 1}, {75, 200, 0.25, 0}};
    for (const auto& c : cases) {
        auto p = SignaturePadUIState::padPoint(c.x, c.y, 300, 84);
        // Must stop here on an empty result, because the next lines dereference it.
        ASSERT_TRUE(p) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(p->x, c.expectedX);
        EXPECT_DOUBLE_EQ(p->y, c.expectedY);
    }
    // A surface only 1 wide or 1 high gives no point at all, not a clamped one.
    EXPECT_FALSE(SignaturePadUIState::padPoint(0.5, 0.5, 1, 84));
    EXPECT_FALSE(SignaturePadUIState::padPoint(0.5, 0.5, 300, 1));
}

TEST_F(SignaturePadViewTest, DragIsKeptStoredDrawnAndDrawnAgainAfterARestart)
{
    showPad();
    EXPECT_EQ(text("signaturePadTitle"), "Signature Pad (draw below, then click PDF)");
    EXPECT_TRUE(visible("signaturePlaceholder"));
    EXPECT_EQ(text("signaturePlaceholder"), "Sign here…");
    EXPECT_FALSE(visible("signaturePadClear"));
    // The placeholder is showing at this moment, so zero also proves that its text is too light to
    // be counted as ink.
    EXPECT_EQ(inkPixels(), 0);

    // A click without movement is dropped.
    drag({{100, 40}});
    EXPECT_TRUE(model->editing().savedSignatureStrokes().empty());
    EXPECT_FALSE(storedSignature());

    // Out over the left edge and back in, out below the bottom and right.
    drag({{30, 20}, {-40, 30}, {150, 60}, {350, 120}});
    ASSERT_EQ(model->editing().savedSignatureStrokes().size(), 1u);
    const auto& stroke = model->editing().savedSignatureStrokes()[0];
    ASSERT_EQ(stroke.size(), 4u) << "one point per change event: press and three moves";
    // The tolerance covers rounding to whole mouse pixels: 30/300 is 0.1, and 20/84 from the top
    // is about 0.762 from the bottom.
    EXPECT_NEAR(stroke[0].x, 0.1, 0.01);
    EXPECT_NEAR(stroke[0].y, 1 - 20.0 / 84, 0.02);
    // Clamped coordinates can be compared exactly: -40 becomes 0, 350 of 300 becomes 1, and 120 of
    // 84 becomes 0 at the bottom.
    EXPECT_EQ(stroke[1].x, 0);
    EXPECT_EQ(stroke[3].x, 1);
    EXPECT_EQ(stroke[3].y, 0);
    ASSERT_TRUE(storedSignature());
    EXPECT_EQ(VORUdovarViewModel::loadPersistedSignature(*preferences), model->editing().savedSignatureStrokes());
    EXPECT_FALSE(visible("signaturePlaceholder"));
    EXPECT_TRUE(visible("signaturePadClear"));
    const int drawn = inkPixels();
    EXPECT_GT(drawn, 100);

    // The ink takes the stroke colour, opaque even when the colour is not.
    model->editing().setEditStrokeColor(tanu::core::PDFEditColor(0.84, 0.16, 0.22, 0.3));
    settle();
    const QColor ink = read("signatureInk", "color").value<QColor>();
    EXPECT_NEAR(ink.redF(), 0.84, 0.01);
    EXPECT_EQ(ink.alphaF(), 1.0);

    // The next launch reads the signature from the preferences and draws it.
    const auto strokes = model->editing().savedSignatureStrokes();
    // Views and window go before the engine, and the engine before the model it was set up with.
    // The strokes were copied above because this model is about to be replaced.
    root.reset();
    host.reset();
    engine.reset();
    model = makeModel();
    engine = std::make_unique<QQmlEngine>();
    tanu::app::StudioViews::install(*engine, *model);
    // Checked before the pad is shown, so the strokes must come from creating the model and not
    // from the view.
    EXPECT_EQ(model->editing().savedSignatureStrokes(), strokes);
    showPad();
    EXPECT_FALSE(visible("signaturePlaceholder"));
    EXPECT_GT(inkPixels(), 100);

    // Clearing has to reach the model, the preferences and the drawing, and bring the placeholder
    // back.
    click("signaturePadClear");
    EXPECT_TRUE(model->editing().savedSignatureStrokes().empty());
    EXPECT_FALSE(storedSignature());
    EXPECT_TRUE(visible("signaturePlaceholder"));
    EXPECT_FALSE(visible("signaturePadClear"));
    EXPECT_EQ(inkPixels(), 0);
}

TEST_F(SignaturePadViewTest, TextsInTurkishAndASecondStrokeIsAppended)
{
    model->setLanguage(tanu::kit::TanuLanguage::tr);
    showPad();
    EXPECT_EQ(text("signaturePadTitle"), "İmza Alanı (aşağı çizin, sonra PDF'e tıklayın)");
    EXPECT_EQ(text("signaturePlaceholder"), "Buraya imzalayın…");
    drag({{20, 20}, {80, 40}});
    drag({{120, 60}, {200, 30}, {260, 50}});
    // Each drag makes a stroke of its own. The second has three points, one for the press and two
    // for the moves.
    ASSERT_EQ(model->editing().savedSignatureStrokes().size(), 2u);
    EXPECT_EQ(model->editing().savedSignatureStrokes()[1].size(), 3u);
    EXPECT_EQ(text("signaturePadClear"), "Temizle");
    // The preference holds the whole list, so a later stroke must not replace the one stored
    // before it.
    EXPECT_EQ(VORUdovarViewModel::loadPersistedSignature(*preferences).size(), 2u);
}
