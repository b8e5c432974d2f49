// The edit pane's figures, slider stops, effective tool and stamp presets.
#include "app/Views/Inspector/EditInspectorState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using tanu::app::EditInspectorState;
using namespace tanu::core;

// Checks the pane's static helpers on plain values, without a model or a window. Tables of inputs
// and results cover the number texts and the slider stops, including values that are not finite or
// lie outside the range. The last test checks which tool's properties are shown and that a stamp
// preset changes stamps only.
TEST(EditInspectorStateTest, FiguresTruncateSizesAndRoundPercentagesHalfAwayFromZero)
{
    // Sizes are cut toward zero, so 14.99 gives 14 and -0.5 gives 0 without a minus sign. NaN,
    // infinity and 1e300 fit no integer, so only the unit is left.
    const struct {
        double size;
        const char* text;
    } sizes[] = {{14, "14pt"},  {14.99, "14pt"},      {8, "8pt"},
                 {-0.5, "0pt"}, {std::nan(""), "pt"}, {std::numeric_limits<double>::infinity(), "pt"},
                 {1e300, "pt"}};
    for (const auto& c : sizes)
        EXPECT_EQ(EditInspectorState::fontSizeText(c.size), c.text) << c.size;
    EXPECT_EQ(EditInspectorState::lineWidthText(2.5), "2.5 pt");
    EXPECT_EQ(EditInspectorState::lineWidthText(10), "10.0 pt");
    // The case 0.125 is 12.5 percent and has to give 13; rounding halves to even would give 12.
    const struct {
        double opacity;
        const char* text;
    } opacities[] = {{0.16, "16%"}, {0.06, "6%"}, {0.55, "55%"}, {0.125, "13%"}, {0.115, "12%"}};
    for (const auto& c : opacities)
        EXPECT_EQ(EditInspectorState::opacityText(c.opacity), c.text) << c.opacity;
}

// The edit pane's sliders (size 8...56 by 1, width 1...10 by 0.5, opacity
// 0.06...0.55 by 0.02) stop where every pane's do.
TEST(EditInspectorStateTest, SliderValuesKeepToTheirStepsAndInsideRangesThatAreNotWholeSteps)
{
    // From 0.06, 24 steps of 0.02 reach 0.54 and leave 0.01 to the end. So 0.549 goes to 0.55,
    // which is 0.001 away, while 0.544 goes to 0.54, 0.004 away against 0.006. NaN falls back to
    // the start of the range.
    const struct {
        double value, from, to, step, expected;
    } cases[] = {
        {0.55, 0.06, 0.55, 0.02, 0.55}, // the short last step reaches the end
        {0.56, 0.06, 0.55, 0.02, 0.55},
        {0.549, 0.06, 0.55, 0.02, 0.55}, // nearer the end than 0.54
        {0.544, 0.06, 0.55, 0.02, 0.54},
        {0.01, 0.06, 0.55, 0.02, 0.06},
        {0.161, 0.06, 0.55, 0.02, 0.16},
        {13.6, 8, 56, 1, 14},
        {60, 8, 56, 1, 56},
        {2.7, 1, 10, 0.5, 2.5},
        {std::nan(""), 1, 10, 0.5, 1},
    };
    for (const auto& c : cases) {
        double v = EditInspectorState::steppedValue(c.value, c.from, c.to, c.step);
        EXPECT_DOUBLE_EQ(v, c.expected) << c.value;
        // The comparison above tolerates a few units in the last place, so the bounds are checked
        // strictly as well.
        EXPECT_GE(v, c.from);
        EXPECT_LE(v, c.to);
    }
}

TEST(EditInspectorStateTest, PropertiesFollowTheSelectedItemsKindElseTheActiveTool)
{
    // Apart from their random ids the items differ only in kind, so the kind alone can decide the
    // results below.
    auto item = [](PDFEditItemKind kind) {
        return PDFEditItem(tanu::platform::Uuid::random(), 0, kind, {0.1, 0.1, 0.2, 0.2}, "", "Helvetica", 14, false,
                           false, PDFEditColor::black, std::nullopt, 2, 1, {}, std::nullopt, std::nullopt, std::nullopt,
                           true);
    };
    EXPECT_EQ(EditInspectorState::effectivePropertyTool(std::nullopt, PDFEditTool::arrow), PDFEditTool::arrow);
    EXPECT_EQ(EditInspectorState::effectivePropertyTool(item(PDFEditItemKind::text), PDFEditTool::select),
              PDFEditTool::text);
    EXPECT_EQ(EditInspectorState::effectivePropertyTool(item(PDFEditItemKind::stamp), PDFEditTool::text),
              PDFEditTool::stamp);
    EXPECT_EQ(EditInspectorState::effectivePropertyTool(item(PDFEditItemKind::image), PDFEditTool::text),
              PDFEditTool::image);

    auto stamp = item(PDFEditItemKind::stamp);
    EditInspectorState::applyStampPreset(PDFStampPreset::draft, "TASLAK", stamp);
    EXPECT_EQ(stamp.text, "TASLAK");
    EXPECT_EQ(stamp.strokeColor, PDFEditColor(0.9, 0.52, 0.06, 1));
    auto box = item(PDFEditItemKind::rectangle);
    // A copy taken beforehand lets the whole rectangle be compared, not just its text and colour.
    const auto before = box;
    EditInspectorState::applyStampPreset(PDFStampPreset::draft, "TASLAK", box);
    EXPECT_EQ(box, before);
}
