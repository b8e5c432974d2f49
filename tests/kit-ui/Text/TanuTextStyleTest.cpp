/*
 * Checks the text style table: the pixel size and weight behind each style name, the fallback for
 * an unknown name, and digits of equal width on request.
 */
#include "kit-ui/Text/TanuTextStyle.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

using tanu::kit::ui::TanuTextStyle;

TEST(TanuTextStyleTest, SizesAndWeightsFollowTheTable)
{
    const struct {
        const char* name;
        int size;
        QFont::Weight weight;
    } cases[] = {
        {"largeTitle", 26, QFont::Normal}, {"title", 22, QFont::Normal},       {"title2", 17, QFont::Normal},
        {"title3", 15, QFont::Normal},     {"headline", 13, QFont::DemiBold},  {"body", 13, QFont::Normal},
        {"callout", 12, QFont::Normal},    {"subheadline", 11, QFont::Normal}, {"footnote", 10, QFont::Normal},
        {"caption", 10, QFont::Normal},    {"caption2", 10, QFont::Normal},
    };
    // Ties the two lists together: a style added to the table without a row here fails before the
    // loop.
    ASSERT_EQ(TanuTextStyle::styles().size(), std::size(cases));
    for (const auto& c : cases) {
        const QFont font = TanuTextStyle::fontFor(c.name);
        EXPECT_EQ(font.pixelSize(), c.size) << c.name;
        EXPECT_EQ(font.weight(), c.weight) << c.name;
    }
    EXPECT_EQ(TanuTextStyle::fontFor("no such style").pixelSize(), 13) << "unknown styles read as body";
}

TEST(TanuTextStyleTest, MonospacedDigitsHaveOneWidth)
{
    // The second argument asks for equal digit widths. In a proportional font "1111" is often
    // narrower than "8080", so equal advances for strings of four digits show that it took effect.
    const QFontMetricsF metrics(TanuTextStyle::fontFor("caption", true));
    const double one = metrics.horizontalAdvance(QStringLiteral("1111"));
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("8080")), one);
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("4724")), one);
}
