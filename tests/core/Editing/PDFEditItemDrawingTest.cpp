// The one drawing routine, drawn into bitmaps: pixels are checked where the
// item's geometry puts them (page 200 × 200 points, one pixel per point).

#include "core/Editing/PDFEditCommitEngine.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageSurface.h"
#include "platform/image/ImageEncoder.h"

#include "EditTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tanu::core;
using namespace tanu::test;
using tanu::platform::Bitmap;
using tanu::platform::Rect;
using Pixel = tanu::platform::ImageSurface::Pixel;

namespace {
constexpr Pixel white{255, 255, 255, 255};
constexpr double side = 200;

struct Canvas {
    Bitmap bitmap{200, 200};
    Canvas() { bitmap.context().flipVertically(side); }
    void draw(const PDFEditItem& item) { PDFEditCommitEngine::draw(item, bitmap.context(), {side, side}); }
    Pixel at(double x, double y) { return pagePixel(bitmap, x, y); }
    bool inked(double x, double y) { return at(x, y).r < 200; }
    void fillGrey(Rect r)
    {
        bitmap.context().setFillColor({0.5, 0.5, 0.5, 1});
        bitmap.context().fillRect(r);
    }
};

void expectNear(Pixel actual, Pixel expected, int tolerance, const char* where)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}
} // namespace

TEST(PDFEditItemDrawing, WhiteoutCoversItsRectangleOnly)
{
    Canvas c;
    c.fillGrey({0, 0, 200, 200});
    PDFEditItem item = editItem(PDFEditItemKind::whiteout, {0.1, 0.2, 0.3, 0.4});
    item.text = "  \n ";
    c.draw(item);
    // Rectangle 20..80 × 40..120: all white (blank text draws nothing), grey around it.
    for (double x : {21.0, 50.0, 79.0})
        for (double y : {41.0, 80.0, 119.0})
            EXPECT_EQ(c.at(x, y), white) << x << "," << y;
    expectNear(c.at(18, 80), {128, 128, 128, 255}, 1, "left of the patch");
    expectNear(c.at(50, 122), {128, 128, 128, 255}, 1, "above the patch");

    // A cover colour of its own, replacement text inside it.
    Canvas d;
    PDFEditItem typed = editItem(PDFEditItemKind::whiteout, {0.1, 0.1, 0.8, 0.3});
    typed.fillColor = PDFEditColor(0, 0, 1, 1);
    typed.strokeColor = PDFEditColor(1, 1, 1, 1);
    typed.text = "WWWW";
    typed.fontSize = 20;
    d.draw(typed);
    EXPECT_EQ(d.at(170, 30), (Pixel{0, 0, 255, 255}));
    // The text sits at the top left of the patch, inset by (3, 2).
    int textPixels = 0;
    for (int x = 23; x < 80; ++x)
        for (int y = 60; y < 78; ++y)
            textPixels += d.at(x, y).r > 200;
    EXPECT_GT(textPixels, 50);
}

TEST(PDFEditItemDrawing, HighlightDarkensByMultiply)
{
    Canvas c;
    c.fillGrey({0, 0, 100, 200});
    PDFEditItem item = editItem(PDFEditItemKind::highlight, {0.25, 0.25, 0.5, 0.5});
    item.fillColor = PDFEditColor::yellowHighlight;
    c.draw(item);
    // Over white: yellow at alpha 0.42; over grey the red channel keeps the grey
    // (1 × 0.5 under multiply), where plain blending would lighten it to 0.71.
    expectNear(c.at(140, 100), {255, 245, 174, 255}, 2, "over white");
    expectNear(c.at(75, 100), {128, 123, 87, 255}, 2, "over grey");
    expectNear(c.at(75, 40), {128, 128, 128, 255}, 1, "outside");

    // The item's opacity multiplies the colour's own alpha: 0.05 × 0.42 = 0.021.
    Canvas faint;
    item.opacity = 0.05;
    faint.draw(item);
    expectNear(faint.at(100, 100), {255, 254, 251, 255}, 1, "faint");
}

TEST(PDFEditItemDrawing, ArrowHeadHasItsLengthAndAngle)
{
    Canvas c;
    PDFEditItem arrow = editItem(PDFEditItemKind::arrow, {0, 0, 1, 1});
    arrow.startPoint = PDFNormalizedPoint(0.1, 0.5);
    arrow.endPoint = PDFNormalizedPoint(0.9, 0.5);
    arrow.lineWidth = 2;
    c.draw(arrow);
    // Head of max(4.5 × 2, 10) = 10 points from x 170 to the tip at 180, its
    // sides 27.7° off the shaft: half-width 0.525 per point back from the tip.
    EXPECT_TRUE(c.inked(100, 100)); // shaft
    EXPECT_FALSE(c.inked(100, 103));
    EXPECT_TRUE(c.inked(172, 103.5));  // inside the head (half-width 4.2 there)
    EXPECT_FALSE(c.inked(165, 103.5)); // beside the shaft, before the head
    EXPECT_FALSE(c.inked(177, 103.5)); // outside the head near the tip (half-width 1.6)
    EXPECT_FALSE(c.inked(182, 100));   // past the tip

    // A wider line grows the head: 4.5 × 4 = 18 points.
    Canvas wide;
    arrow.lineWidth = 4;
    wide.draw(arrow);
    EXPECT_TRUE(wide.inked(165, 105));
    EXPECT_FALSE(wide.inked(160, 106));

    // Without points the box's corners are used; coincident points draw nothing.
    Canvas corners;
    PDFEditItem boxArrow = editItem(PDFEditItemKind::arrow, {0.1, 0.1, 0.8, 0.8});
    corners.draw(boxArrow);
    EXPECT_TRUE(corners.inked(100, 100));
    EXPECT_TRUE(corners.inked(40, 40));
    Canvas none;
    arrow.startPoint = arrow.endPoint;
    none.draw(arrow);
    EXPECT_FALSE(none.inked(180, 100));
    EXPECT_FALSE(none.inked(178, 100));
}

TEST(PDFEditItemDrawing, InkIsSmoothedThroughQuadraticMidpoints)
{
    Canvas c;
    PDFEditItem ink = editItem(PDFEditItemKind::ink, {0, 0, 0.1, 0.1});
    ink.lineWidth = 3;
    // Page points (20, 20), (100, 180), (180, 20).
    ink.strokes = {{{0.1, 0.1}, {0.5, 0.9}, {0.9, 0.1}}, {{0.5, 0.5}}};
    c.draw(ink);
    // The curve runs from (20, 20) towards the inner point and ends at the
    // midpoint (140, 100); its middle is (90, 120). A straight line finishes at (180, 20).
    EXPECT_TRUE(c.inked(20, 20));
    EXPECT_TRUE(c.inked(90, 120));
    EXPECT_TRUE(c.inked(140, 100));
    EXPECT_TRUE(c.inked(160, 60));
    EXPECT_TRUE(c.inked(179, 21));
    EXPECT_FALSE(c.inked(100, 178)); // the inner point itself is only approached
    EXPECT_FALSE(c.inked(60, 100));  // where a polyline would have gone
    EXPECT_FALSE(c.inked(100, 100)); // the one-point stroke draws nothing

    // Signature points are fractions of the item's box, the line at least 1.2 wide.
    Canvas s;
    PDFEditItem signature = editItem(PDFEditItemKind::signature, {0.5, 0.5, 0.5, 0.5});
    signature.lineWidth = 0.5;
    signature.strokes = {{{0, 0}, {1, 1}}};
    s.draw(signature);
    EXPECT_TRUE(s.inked(150, 150));
    EXPECT_FALSE(s.inked(50, 50));
}

TEST(PDFEditItemDrawing, ShapesTextAndNotes)
{
    Canvas c;
    PDFEditItem box = editItem(PDFEditItemKind::rectangle, {0.1, 0.1, 0.3, 0.3});
    box.lineWidth = 4;
    c.draw(box);
    EXPECT_TRUE(c.inked(20, 50)); // left edge, the line centred on it
    EXPECT_TRUE(c.inked(18.5, 50));
    EXPECT_FALSE(c.inked(50, 50)); // no fill: only outlined
    PDFEditItem disc = editItem(PDFEditItemKind::ellipse, {0.5, 0.5, 0.4, 0.4});
    disc.fillColor = PDFEditColor(1, 0, 0, 1);
    c.draw(disc);
    EXPECT_EQ(c.at(140, 140), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(c.at(105, 105), white); // corner of the box, outside the ellipse
    EXPECT_TRUE(c.inked(100, 140));   // outline at the left

    // Later items cover earlier ones.
    PDFEditItem cover = editItem(PDFEditItemKind::whiteout, {0.6, 0.6, 0.2, 0.2});
    c.draw(cover);
    EXPECT_EQ(c.at(140, 140), white);

    // A text background counts only above alpha 0.01.
    Canvas t;
    PDFEditItem text = editItem(PDFEditItemKind::text, {0.1, 0.5, 0.8, 0.3});
    text.text = "HHHH";
    text.fontSize = 24;
    text.fillColor = PDFEditColor(0, 0, 1, 0.01);
    t.draw(text);
    EXPECT_EQ(t.at(170, 105), white);
    int ink = 0;
    for (int x = 24; x < 110; ++x)
        for (int y = 140; y < 157; ++y)
            ink += t.inked(x, y);
    EXPECT_GT(ink, 200); // glyphs at the top left, below the 3-point inset
    text.fillColor = PDFEditColor(0, 0, 1, 0.5);
    t.draw(text);
    EXPECT_LT(t.at(170, 105).r, 200);

    // A note with blank text shows its paper, border and the word "Note".
    Canvas n;
    PDFEditItem note = editItem(PDFEditItemKind::note, {0.1, 0.1, 0.5, 0.3});
    note.fontSize = 30;
    n.draw(note);
    expectNear(n.at(90, 30), {255, 243, 172, 255}, 2, "paper");
    int noteInk = 0;
    for (int x = 26; x < 60; ++x)
        for (int y = 60; y < 75; ++y)
            noteInk += n.at(x, y).r < 120;
    EXPECT_GT(noteInk, 20);
}

TEST(PDFEditItemDrawing, ImagesAreAspectFittedAndBadBytesDrawNothing)
{
    tanu::platform::ImageSurface red(200, 100, tanu::platform::ImageSurface::Format::rgb24);
    red.fill({1, 0, 0, 1});
    Canvas c;
    PDFEditItem image = editItem(PDFEditItemKind::image, {0.25, 0.25, 0.5, 0.5});
    image.imageData = tanu::platform::ImageEncoder::encodePng(red);
    c.draw(image);
    // 200 × 100 pixels in a 100 × 100 box: 100 × 50, centred vertically (y 75...125).
    EXPECT_EQ(c.at(100, 100), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(c.at(52, 77), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(c.at(100, 70), white);
    EXPECT_EQ(c.at(100, 130), white);

    Canvas broken;
    image.imageData = tanu::platform::Bytes{'n', 'o', 'p', 'e'};
    broken.draw(image);
    EXPECT_EQ(broken.at(100, 100), white);
}

TEST(PDFEditItemDrawing, StampTurnsAboutItsCentreAndRestoresTheContext)
{
    Canvas c;
    PDFEditItem stamp = editItem(PDFEditItemKind::stamp, {0.2, 0.4, 0.6, 0.2});
    stamp.strokeColor = PDFEditColor(1, 0, 0, 1);
    auto before = c.bitmap.context().currentTransform();
    c.draw(stamp);
    EXPECT_EQ(c.bitmap.context().currentTransform(), before);
    EXPECT_EQ(c.bitmap.context().alpha(), 1);
    // Box 40..160 × 80..120 turned 0.09 rad clockwise: its left end sits
    // higher than the box, its right end lower.
    auto borderRows = [&](double x) {
        std::vector<int> ys;
        for (int y = 60; y < 140; ++y)
            if (c.at(x, y).g < 120)
                ys.push_back(y);
        return ys;
    };
    auto left = borderRows(45), right = borderRows(155);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    EXPECT_GT(left.back(), 122);
    EXPECT_LT(right.front(), 78);
    // Faint ink over the inside.
    Pixel inside = c.at(100, 87);
    EXPECT_EQ(inside.r, 255);
    EXPECT_NEAR(inside.g, 235, 2);
}
