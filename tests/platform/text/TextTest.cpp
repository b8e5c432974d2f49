#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageSurface.h"
#include "platform/text/Font.h"
#include "platform/text/TextFrame.h"
#include "platform/text/TextLine.h"

#include <gtest/gtest.h>

#include <string>

using namespace tanu::platform;

namespace {
constexpr Rgba black{0, 0, 0, 1};
constexpr Rgba white{1, 1, 1, 1};

// Ink rows/columns: the bounding box of non-white pixels, in device pixels.
struct InkBox {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool empty() const { return maxX < 0; }
};

InkBox inkBox(const ImageSurface& s)
{
    InkBox box;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y).r < 128) {
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
    return box;
}

int inkInRow(const ImageSurface& s, int y)
{
    int n = 0;
    for (int x = 0; x < s.width(); ++x)
        n += s.pixel(x, y).r < 128;
    return n;
}
} // namespace

TEST(Font, PostScriptNamesParseIntoFamilyWeightAndSlant)
{
    struct Case {
        const char* name;
        const char* family;
        Font::Weight weight;
        Font::Slant slant;
    };
    const Case cases[] = {
        {"Helvetica", "Helvetica", Font::Weight::regular, Font::Slant::upright},
        {"Helvetica-Bold", "Helvetica", Font::Weight::bold, Font::Slant::upright},
        {"Helvetica-Oblique", "Helvetica", Font::Weight::regular, Font::Slant::oblique},
        {"Helvetica-BoldOblique", "Helvetica", Font::Weight::bold, Font::Slant::oblique},
        {"Times-Roman", "Times", Font::Weight::regular, Font::Slant::upright},
        {"Times-BoldItalic", "Times", Font::Weight::bold, Font::Slant::italic},
        {"Courier-Oblique", "Courier", Font::Weight::regular, Font::Slant::oblique},
        {"HelveticaNeue", "Helvetica", Font::Weight::regular, Font::Slant::upright},
        {"HelveticaNeue-Bold", "Helvetica", Font::Weight::bold, Font::Slant::upright},
        {"", "Helvetica", Font::Weight::regular, Font::Slant::upright},
    };
    for (const auto& c : cases) {
        Font font(c.name, 10);
        EXPECT_EQ(font.family(), c.family) << c.name;
        EXPECT_EQ(font.weight(), c.weight) << c.name;
        EXPECT_EQ(font.slant(), c.slant) << c.name;
    }
    EXPECT_EQ(Font("Helvetica", -3).pointSize(), 12);
}

TEST(TextLine, AdvanceWidthsAreTheBaseFacesAtSeventyTwoUnitsPerPoint)
{
    // Advance widths per 1000 units of the metric-compatible base faces, one
    // glyph at 100 points (no kerning pair).
    struct Case {
        const char* font;
        const char* glyph;
        double expectedWidth;
    };
    const Case cases[] = {{"Helvetica", "r", 33.3},
                          {"Helvetica-Bold", "r", 38.9},
                          {"Times-Roman", "M", 88.9},
                          {"Times-Bold", "r", 44.4},
                          {"Courier-BoldOblique", "M", 60.0}};
    for (const auto& c : cases) {
        TextLine line(c.glyph, Font(c.font, 100), black);
        ASSERT_TRUE(line.isValid());
        EXPECT_NEAR(line.typographicBounds().width, c.expectedWidth, 0.2) << c.font;
    }
}

TEST(TextLine, BoundsSitAboutTheBaseline)
{
    TextLine line("Hxg", Font("Helvetica", 20), black);
    Rect typo = line.typographicBounds();
    Rect ink = line.glyphPathBounds();
    EXPECT_NEAR(typo.x, 0, 1e-9);
    EXPECT_LT(typo.y, 0);                       // descent below the baseline
    EXPECT_GT(typo.y + typo.height, 14);        // ascent above cap height
    EXPECT_LT(ink.y, 0);                        // "g" descends
    EXPECT_NEAR(ink.y + ink.height, 14.4, 0.6); // cap height of "H" is 0.718 em
    EXPECT_LE(ink.height, typo.height);

    TextLine broken(std::string("a\xff"
                                "b"),
                    Font("Helvetica", 12), black);
    EXPECT_FALSE(broken.isValid());
    EXPECT_EQ(broken.typographicBounds(), Rect{});

    // Line breaks inside a single line are blanks, not new lines.
    TextLine twoWords("a\nb", Font("Helvetica", 12), black);
    TextLine spaced("a b", Font("Helvetica", 12), black);
    EXPECT_NEAR(twoWords.typographicBounds().width, spaced.typographicBounds().width, 1e-6);
}

TEST(TextLine, DrawsUprightInFlippedAndUnflippedSpaces)
{
    for (bool flipped : {true, false}) {
        ImageSurface surface(120, 100, ImageSurface::Format::rgb24);
        surface.fill(white);
        {
            GraphicsContext ctx(surface);
            if (flipped)
                ctx.flipVertically(100);
            TextLine line("T", Font("Helvetica-Bold", 60), black);
            // Baseline 20 units from the bottom edge in both spaces.
            line.draw(ctx, {10, flipped ? 20.0 : 80.0});
        }
        InkBox box = inkBox(surface);
        ASSERT_FALSE(box.empty()) << flipped;
        // The glyph stands on the baseline (device row 80) and rises above it.
        EXPECT_NEAR(box.maxY, 79, 1.5) << flipped;
        EXPECT_LT(box.minY, 45) << flipped;
        // The bar of the "T" is at the top: its top row is much wider than its bottom row.
        EXPECT_GT(inkInRow(surface, box.minY + 2), 3 * inkInRow(surface, box.maxY - 2)) << flipped;
    }
}

TEST(TextFrame, WrapsFromTheTopAndDropsLinesThatDoNotFit)
{
    Font font("Helvetica", 10);
    // About 4 words fit on a 60-point line; each line is about 11.5 points high.
    const std::string text = "alpha beta gamma delta epsilon zeta eta theta iota kappa";
    TextFrame roomy(text, font, black, {0, 0, 60, 200});
    TextFrame tight(text, font, black, {0, 0, 60, 25});
    EXPECT_GE(roomy.lineCount(), 4);
    EXPECT_EQ(roomy.visibleLineCount(), roomy.lineCount());
    EXPECT_EQ(tight.visibleLineCount(), 2);
    EXPECT_EQ(TextFrame(text, font, black, {0, 0, 60, 5}).visibleLineCount(), 0);

    // Line breaks are kept; a long word breaks inside when it alone is too wide.
    EXPECT_EQ(TextFrame("a\nb\nc", font, black, {0, 0, 200, 200}).lineCount(), 3);
    EXPECT_GE(TextFrame("abcdefghijklmnopqrstuvwxyz", font, black, {0, 0, 30, 200}).lineCount(), 3);
    EXPECT_FALSE(TextFrame(std::string("\xc3"), font, black, {0, 0, 60, 60}).isValid());

    // In a y-up space the first line is at the top of the rectangle.
    ImageSurface surface(100, 100, ImageSurface::Format::rgb24);
    surface.fill(white);
    {
        GraphicsContext ctx(surface);
        ctx.flipVertically(100);
        TextFrame("HH\nHH", Font("Helvetica", 12), black, {10, 10, 80, 50}).draw(ctx);
    }
    InkBox box = inkBox(surface);
    ASSERT_FALSE(box.empty());
    // Rectangle spans device rows 40..90; two lines of about 14 points from the top.
    EXPECT_GE(box.minY, 40);
    EXPECT_LT(box.minY, 46);
    EXPECT_LT(box.maxY, 72);
    EXPECT_GE(box.minX, 10);
}
