/*
 * Checks two settings records that limit their values when constructed but not when read from
 * JSON. Stamps are then formed from the start number plus an offset, padded to the digit count
 * between prefix and suffix.
 */
#include "core/Models/PDFBatesConfig.h"
#include "core/Models/PDFCropMargins.h"
#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tanu::core;

TEST(PDFBatesConfigTest, ConstructorClampsAndStampsArePadded)
{
    const double nan = std::nan("");
    // Each number lands on its nearest limit: -5 to 0, 2 digits to 3, size 30 to 24, margin 4 to
    // 8. A negative offset counts as zero.
    PDFBatesConfig low("P-", "-S", -5, 2, PDFBatesPosition::topLeft, 30, 4);
    EXPECT_EQ(low.startNumber, 0);
    EXPECT_EQ(low.digits, 3);
    EXPECT_EQ(low.fontSize, 24);
    EXPECT_EQ(low.marginPt, 8);
    EXPECT_EQ(low.formattedStamp(0), "P-000-S");
    EXPECT_EQ(low.formattedStamp(-3), low.formattedStamp(0));

    // NaN takes the lower limit, 6 for the font size and 8 for the margin. Offset 2 gives 7 + 2 =
    // 9, padded to ten digits.
    PDFBatesConfig high("", "", 7, 12, PDFBatesPosition::bottomRight, nan, nan);
    EXPECT_EQ(high.digits, 10);
    EXPECT_EQ(high.fontSize, 6);
    EXPECT_EQ(high.marginPt, 8);
    EXPECT_EQ(high.formattedStamp(2), "0000000009");

    // The digit count is a minimum width: 999 + 1 needs four digits and is not cut to three.
    PDFBatesConfig wide("EXH-", "", 999, 3, PDFBatesPosition::bottomRight, 10, 24);
    EXPECT_EQ(wide.formattedStamp(0), "EXH-999");
    EXPECT_EQ(wide.formattedStamp(1), "EXH-1000");
    // Past the 64-bit range the number saturates instead of wrapping.
    PDFBatesConfig huge("", "", std::numeric_limits<int64_t>::max(), 3, PDFBatesPosition::bottomRight, 10, 24);
    EXPECT_EQ(huge.formattedStamp(5), "9223372036854775807");
}

TEST(PDFBatesConfigTest, CodedFormKeepsValuesAsGiven)
{
    PDFBatesConfig config("A", "B", 3, 4, PDFBatesPosition::topRight, 10, 24);
    auto json = config.toJson();
    EXPECT_EQ(
        json.dump({false, true, false}),
        R"({"prefix":"A","suffix":"B","startNumber":3,"digits":4,"position":"topRight","fontSize":10,"marginPt":24})");
    EXPECT_EQ(PDFBatesConfig::fromJson(json), config);

    // Decoding leaves 0 as it is, although the constructor would raise it to 3.
    json.set("digits", 0);
    EXPECT_EQ(PDFBatesConfig::fromJson(json).digits, 0);
    json.set("position", "TopRight");
    EXPECT_THROW(PDFBatesConfig::fromJson(json), tanu::platform::JsonError);
    json.erase("position");
    EXPECT_THROW(PDFBatesConfig::fromJson(json), tanu::platform::JsonError);
    EXPECT_FALSE(batesPositionFromRawValue("BottomRight"));
    EXPECT_EQ(displayNameTR(PDFBatesPosition::topLeft), "Sol Üst");
}

TEST(PDFCropMarginsTest, ConstructorClampsEachMargin)
{
    // Margins stay within 0 to 35 percent: infinity goes to the upper limit, NaN to 0.
    PDFCropMargins margins(50, -1, std::nan(""), std::numeric_limits<double>::infinity());
    EXPECT_EQ(margins, PDFCropMargins(35, 0, 0, 35));
    EXPECT_FALSE(margins.isZero());
    EXPECT_TRUE(PDFCropMargins(0, -2, 0, 0).isZero());

    auto json = PDFCropMargins(5, 6, 7, 8).toJson();
    json.set("topPercent", 80.0);
    EXPECT_EQ(PDFCropMargins::fromJson(json).topPercent, 80.0);
    json.erase("leftPercent");
    EXPECT_THROW(PDFCropMargins::fromJson(json), tanu::platform::JsonError);
}
