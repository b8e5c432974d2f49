/*
 * Checks the small value types behind compression, comparison and export: how they clamp input,
 * derive totals and name themselves. Each test builds values directly and reads them back; only
 * the display names of compression profiles depend on outside state, the LANGUAGE variable.
 */
#include "core/Models/CompressionStats.h"
#include "core/Models/PDFDiffReport.h"
#include "core/Models/PDFExportFormat.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace tanu::core;

TEST(PDFCompressionProfile, PresetsAndClampedCustomValues)
{
    // The name is worked out when asked for, so changing LANGUAGE midway switches it to Turkish.
    // The variable is removed at the end so that later tests in the process do not inherit it.
    setenv("LANGUAGE", "en", 1);
    EXPECT_EQ(PDFCompressionProfile::web72DPI().dpi(), 72);
    EXPECT_DOUBLE_EQ(PDFCompressionProfile::print300DPI().jpegQuality(), 0.88);
    // The values used are clamped to 600 dpi and quality 1.0, but the name keeps what was asked
    // for: 1000 DPI and 200%.
    auto big = PDFCompressionProfile::custom(1000, 2);
    EXPECT_EQ(big.dpi(), 600);
    EXPECT_EQ(big.jpegQuality(), 1.0);
    EXPECT_EQ(big.displayName(), "Custom (1000 DPI, 200%)");
    auto small = PDFCompressionProfile::custom(10, 0.05);
    EXPECT_EQ(small.dpi(), 36);
    EXPECT_DOUBLE_EQ(small.jpegQuality(), 0.1);
    EXPECT_EQ(PDFCompressionProfile::custom(149.5, 0.755).displayName(), "Custom (150 DPI, 76%)");
    // NaN resolution becomes the upper limit of 600, and here the name shows the replacement too.
    EXPECT_EQ(PDFCompressionProfile::custom(NAN, NAN).dpi(), 600);
    EXPECT_EQ(PDFCompressionProfile::custom(NAN, 0.5).displayName(), "Custom (600 DPI, 50%)");
    EXPECT_EQ(PDFCompressionProfile::ebook150DPI().displayName(), "Balanced / eBook (150 DPI)");
    setenv("LANGUAGE", "tr", 1);
    EXPECT_EQ(PDFCompressionProfile::custom(200, 0.5).displayName(), "Özel (200 DPI, %50)");
    EXPECT_EQ(PDFCompressionProfile::web72DPI().displayName(), "Web / E-posta (72 DPI)");
    unsetenv("LANGUAGE");
}

TEST(CompressionStats, SavingsMayBeNegative)
{
    CompressionStats s{1000, 1200, 2, PDFCompressionProfile::web72DPI(), false};
    EXPECT_EQ(s.savedBytes(), -200);
    EXPECT_DOUBLE_EQ(s.savingsPercent(), -20);
    // With an original size of zero there is nothing to divide by, so the percentage is defined as
    // 0.
    s.originalBytes = 0;
    EXPECT_EQ(s.savingsPercent(), 0);
}

TEST(PDFDiffReport, CountsAndTotals)
{
    PDFPageDiff a(0, {PDFDiffSegment::unchanged("x"), PDFDiffSegment::added("y"), PDFDiffSegment::removed("z"),
                      PDFDiffSegment::added("w")});
    PDFPageDiff b(1, {PDFDiffSegment::unchanged("x")});
    EXPECT_EQ(a.addedCount(), 2);
    EXPECT_EQ(a.removedCount(), 1);
    EXPECT_TRUE(a.hasChanges());
    EXPECT_FALSE(b.hasChanges());
    PDFDiffReport r{{a, b}, 2, 3, {}};
    EXPECT_EQ(r.totalAdded(), 2);
    EXPECT_EQ(r.totalUnchanged(), 2);
    EXPECT_EQ(r.changedPageCount(), 1);
    EXPECT_EQ(PDFDiffReport{}.changedPageCount(), 0);
    // The id follows from the page index alone, while equality also compares the segments.
    PDFPageDiff sameIndex(0, {PDFDiffSegment::added("q")});
    EXPECT_EQ(sameIndex.id(), a.id());
    EXPECT_FALSE(sameIndex == a);
}

TEST(PDFExportFormat, NamesAndExtensions)
{
    EXPECT_EQ(displayName(PDFExportFormat::png), "PNG (Lossless)");
    EXPECT_EQ(fileExtension(PDFExportFormat::jpeg), "jpg");
    EXPECT_EQ(rawValue(PDFExportFormat::jpeg), "jpeg");
    EXPECT_EQ(pdfExportFormatFromRawValue("png"), PDFExportFormat::png);
    // The raw value is "jpeg"; "jpg" is only the file extension and is not accepted back.
    EXPECT_FALSE(pdfExportFormatFromRawValue("jpg"));
    EXPECT_EQ(allPDFExportFormats.front(), PDFExportFormat::png);
}
