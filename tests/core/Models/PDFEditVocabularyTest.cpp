/*
 * Pins the fixed words, colours, sizes and coded forms that the editing features share. The
 * enumerations are checked through their raw values, which must lead back to the same case, and
 * through their texts in several languages. The colour and the point clamp when constructed but
 * not when decoded, and the coded records refuse input that lacks a required key.
 */
#include "core/Models/PDFBlankPageSize.h"
#include "core/Models/PDFDocumentMetadata.h"
#include "core/Models/PDFEditColor.h"
#include "core/Models/PDFEditItemKind.h"
#include "core/Models/PDFEditTool.h"
#include "core/Models/PDFNormalizedPoint.h"
#include "core/Models/PDFStampPreset.h"

#include <gtest/gtest.h>

using namespace tanu::core;
using tanu::kit::TanuLanguage;
using tanu::platform::Json;
using tanu::platform::JsonError;

TEST(PDFEditTool, CasesRawValuesAndTexts)
{
    ASSERT_EQ(allPDFEditTools.size(), 12u);
    EXPECT_EQ(allPDFEditTools.front(), PDFEditTool::select);
    EXPECT_EQ(allPDFEditTools.back(), PDFEditTool::image);
    // Going through the whole list means a tool added to it without a matching raw value fails
    // here. Matching is case-sensitive, so "Select" finds nothing.
    for (PDFEditTool tool : allPDFEditTools)
        EXPECT_EQ(pdfEditToolFromRawValue(rawValue(tool)), tool);
    EXPECT_FALSE(pdfEditToolFromRawValue("Select"));
    EXPECT_EQ(title(*pdfEditToolFromRawValue("ink"), TanuLanguage::tr), "Kalem");
    EXPECT_EQ(title(PDFEditTool::ellipse, TanuLanguage::en), "Circle");
    EXPECT_EQ(iconName(PDFEditTool::image), "photo.badge.plus");
    EXPECT_EQ(hint(PDFEditTool::highlight, TanuLanguage::tr), "Vurgulamak istediğiniz metnin üzerine sürükleyin.");
    EXPECT_EQ(hint(PDFEditTool::stamp, TanuLanguage::en),
              "Click or drag on the page to stamp APPROVED / CONFIDENTIAL / custom seal.");

    EXPECT_EQ(rawValue(PDFEditItemKind::signature), "signature");
    EXPECT_EQ(pdfEditItemKindFromRawValue("whiteout"), PDFEditItemKind::whiteout);
    // Selecting is a tool but leaves nothing on the page, so there is no item kind of that name.
    EXPECT_FALSE(pdfEditItemKindFromRawValue("select"));
}

TEST(PDFEditColor, ClampsOnConstructionOnlyAndCodesAllFourComponents)
{
    PDFEditColor c(1.5, -0.2, 0.5, 2);
    EXPECT_EQ(c, PDFEditColor(1, 0, 0.5, 1));

    // The red value of 1.5 survives decoding, whereas the constructor above limits it to 1. Alpha
    // has no default: leaving it out is an error.
    PDFEditColor decoded = PDFEditColor::fromJson(Json::parse(R"({"red": 1.5, "green": 0, "blue": 0, "alpha": 1})"));
    EXPECT_EQ(decoded.red, 1.5);
    EXPECT_THROW(PDFEditColor::fromJson(Json::parse(R"({"red": 1, "green": 0, "blue": 0})")), JsonError);
    EXPECT_EQ(PDFEditColor::fromJson(PDFEditColor::yellowHighlight.toJson()), PDFEditColor::yellowHighlight);
    // This black is a very dark tint with components of 0.08, 0.09 and 0.11, so comparing it with
    // pure zero would fail. The dump lists keys alphabetically, not in declaration order.
    EXPECT_EQ(PDFEditColor::black.toJson().dump(), R"({"alpha":1,"blue":0.11,"green":0.09,"red":0.08})");

    ASSERT_EQ(PDFEditColor::inkPalette().size(), 7u);
    ASSERT_EQ(PDFEditColor::highlightPalette().size(), 4u);
    // Both palettes have an entry named "Green" with different colours, so a name identifies a
    // colour only within its palette.
    EXPECT_EQ(PDFEditColor::inkPalette()[3].name, "Green");
    EXPECT_EQ(PDFEditColor::inkPalette()[3].color, PDFEditColor::emerald);
    EXPECT_EQ(PDFEditColor::highlightPalette()[1].name, "Green");
    EXPECT_EQ(PDFEditColor::highlightPalette()[1].color, PDFEditColor::greenHighlight);
    EXPECT_EQ(PDFEditColor::yellowHighlight.alpha, 0.42);
}

TEST(PDFNormalizedPoint, ClampsOnConstructionAndReadsLeniently)
{
    EXPECT_EQ(PDFNormalizedPoint(-3, 7), PDFNormalizedPoint(0, 1));
    // Reading is lenient about extra keys and range, so "z" is ignored and x stays 2, but a
    // missing coordinate still throws.
    PDFNormalizedPoint p = PDFNormalizedPoint::fromJson(Json::parse(R"({"x": 2, "y": 0.5, "z": 9})"));
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 0.5);
    EXPECT_THROW(PDFNormalizedPoint::fromJson(Json::parse(R"({"x": 2})")), JsonError);

    // The empty stroke in the middle must come through as an empty list; dropping it would shift
    // the strokes after it.
    std::vector<std::vector<PDFNormalizedPoint>> strokes{{{0.1, 0.2}, {0.3, 0.4}}, {}, {{1, 0}}};
    Json coded = PDFNormalizedPoint::strokesToJson(strokes);
    EXPECT_EQ(coded.dump(), R"([[{"x":0.1,"y":0.2},{"x":0.3,"y":0.4}],[],[{"x":1,"y":0}]])");
    EXPECT_EQ(PDFNormalizedPoint::strokesFromJson(coded), strokes);
}

TEST(PDFStampPreset, WordsAndColours)
{
    ASSERT_EQ(allPDFStampPresets.size(), 6u);
    EXPECT_EQ(defaultText(PDFStampPreset::custom, TanuLanguage::en), "REVIEWED");
    EXPECT_EQ(defaultText(PDFStampPreset::verifiedCopy, TanuLanguage::tr), "ASLI GİBİDİR");
    EXPECT_EQ(defaultColor(PDFStampPreset::confidential), PDFEditColor(0.84, 0.16, 0.22, 1));
    EXPECT_EQ(defaultColor(PDFStampPreset::custom), PDFEditColor::darkBlue);
    EXPECT_EQ(pdfStampPresetFromRawValue("verifiedCopy"), PDFStampPreset::verifiedCopy);
    EXPECT_FALSE(pdfStampPresetFromRawValue("Approved"));
}

TEST(PDFBlankPageSize, TitlesAndSizes)
{
    using tanu::platform::Size;
    // Matching the current page needs a current size; without one it falls back to A4 portrait.
    // The fixed sizes ignore the size passed in.
    EXPECT_EQ(pointSize(PDFBlankPageSize::matchCurrent, std::nullopt), (Size{595.28, 841.89}));
    EXPECT_EQ(pointSize(PDFBlankPageSize::matchCurrent, Size{300, 200}), (Size{300, 200}));
    EXPECT_EQ(pointSize(PDFBlankPageSize::a4Landscape, Size{300, 200}), (Size{841.89, 595.28}));
    EXPECT_EQ(pointSize(PDFBlankPageSize::letterPortrait, std::nullopt), (Size{612, 792}));
    // Titles show whole points, so 595.28 × 841.89 appears as 595 × 842 while the size itself
    // keeps its decimals.
    EXPECT_EQ(title(PDFBlankPageSize::a4Portrait, TanuLanguage::tr), "A4 (595\u00D7842)");
    EXPECT_EQ(title(PDFBlankPageSize::letterPortrait, TanuLanguage::de), "US Letter (612\u00D7792)");
    EXPECT_EQ(title(PDFBlankPageSize::matchCurrent, TanuLanguage::tr), "Aktif Sayfa Boyutu");
    EXPECT_EQ(pdfBlankPageSizeFromRawValue("a4Landscape"), PDFBlankPageSize::a4Landscape);
}

TEST(PDFDocumentMetadata, CodedFormNeedsAllFourStrings)
{
    // An empty subject is written out as an empty string. Since leaving out a key is an error, an
    // empty field has to stay in the record for it to be read back.
    PDFDocumentMetadata m{"T", "A", "", "k1, k2"};
    EXPECT_EQ(m.toJson().dump(), R"({"author":"A","keywords":"k1, k2","subject":"","title":"T"})");
    EXPECT_EQ(PDFDocumentMetadata::fromJson(m.toJson()), m);
    EXPECT_THROW(PDFDocumentMetadata::fromJson(Json::parse(R"({"title":"T","author":"A","subject":""})")), JsonError);
}
