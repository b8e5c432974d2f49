/*
 * Checks text recognition on pictures drawn by the test itself, along with its retry order, result
 * records, feature prints and image offsets. renderLines() draws known text at known positions, so
 * both the recognized words and their boxes can be compared with the layout. The retry logic is
 * tested without real recognition: a lambda stands in for the attempt, logs its arguments and then
 * fails or returns a fixed result. The remaining tests build records or small blank images
 * directly.
 */
#include "kit/Vision/TanuVisionServices.h"
#include "kit/Vision/TanuTextRecognizer.h"
#include "kit/Vision/TanuVisionError.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageSurface.h"
#include "platform/ocr/OcrError.h"
#include "platform/text/TextLine.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tanu;
using namespace tanu::kit;
using platform::ImageSurface;

namespace {

// A white 150-dpi picture of a letter-size page with black lines of Helvetica
// 14 pt, the first baseline 1 inch below the top, the next every 24 pt.
ImageSurface renderLines(const std::vector<std::string>& lines)
{
    // Pixels per point: 612 by 792 points become about 1275 by 1650 pixels.
    constexpr double scale = 150.0 / 72;
    ImageSurface image(static_cast<int>(612 * scale), static_cast<int>(792 * scale), ImageSurface::Format::rgb24);
    image.fill({1, 1, 1, 1});
    platform::GraphicsContext context(image);
    // From here on coordinates are in points, so the baselines fall at 72, 96, 120 and so on from
    // the top.
    context.scale(scale, scale);
    platform::Font font("Helvetica", 14);
    for (size_t i = 0; i < lines.size(); ++i)
        platform::TextLine(lines[i], font, {0, 0, 0, 1}).draw(context, {72, 72 + 24.0 * static_cast<double>(i)});
    // Drawing still pending in the context has to reach the image before it is returned.
    context.flush();
    return image;
}

} // namespace

TEST(TanuVisionServices, RecognizesTurkishAndEnglishLines)
{
    auto image = renderLines({"Şirket sözleşmesi", "The quick brown fox jumps over the lazy dog"});
    auto result = TanuVisionServices::recognizeText(image, {"tr-TR", "en-US"}, true);
    // Stops here on a wrong count, since both lines are indexed below, and prints what was read.
    ASSERT_EQ(result.lines().size(), 2u) << result.fullText();
    EXPECT_EQ(result.lines()[0].text(), "Şirket sözleşmesi");
    EXPECT_EQ(result.lines()[1].text(), "The quick brown fox jumps over the lazy dog");
    EXPECT_EQ(result.fullText(), "Şirket sözleşmesi\nThe quick brown fox jumps over the lazy dog");

    // Boxes: normalized, origin at the lower left; the first line sits 1 inch
    // below the top of the page, its left edge 1 inch in.
    const auto& box = result.lines()[0].boundingBox();
    EXPECT_NEAR(box.x, 72.0 / 612, 0.01);
    // The baseline is 72 points below the top, which is 720 / 792, about 0.909, measured from the
    // bottom. The tolerance of 0.01 is about 8 points of page height.
    EXPECT_NEAR(box.y, (792 - 72.0) / 792, 0.01); // the baseline is the box's bottom, but for descenders
    // The box of a 14 pt line must be between 8 and 20 points high.
    EXPECT_GT(box.height, 8.0 / 792);
    EXPECT_LT(box.height, 20.0 / 792);
    // With the origin at the bottom, a line further down the page has the smaller y.
    EXPECT_LT(result.lines()[1].boundingBox().y, box.y);
    for (const auto& line : result.lines()) {
        EXPECT_GT(line.confidence(), 0.5f);
        EXPECT_LE(line.confidence(), 1.0f);
    }
}

TEST(TanuVisionServices, EmptyAndUnknownLanguageListsStillRead)
{
    auto image = renderLines({"Invoice number 12345"});
    // Neither an empty list nor a code that names no known language may cause an error or lose the
    // text.
    for (const std::vector<std::string>& languages : {std::vector<std::string>{}, {"xx-YY"}}) {
        auto result = TanuVisionServices::recognizeText(image, languages, false);
        EXPECT_EQ(result.fullText(), "Invoice number 12345");
    }
}

TEST(TanuVisionServices, BlankImageHasNoLines)
{
    ImageSurface blank(400, 300, ImageSurface::Format::rgb24);
    blank.fill({1, 1, 1, 1});
    auto result = TanuVisionServices::recognizeText(blank, {"en-US"}, true);
    // Finding no text is a normal, empty result and not an exception.
    EXPECT_TRUE(result.lines().empty());
    EXPECT_EQ(result.fullText(), "");
}

TEST(TanuTextRecognizer, AttemptsInOrder)
{
    using Level = TanuTextRecognizer::Level;
    struct Call {
        Level level;
        bool cpuOnly;
        // Lets whole call logs be compared as vectors, which checks the number, order and
        // arguments of attempts at once.
        bool operator==(const Call&) const = default;
    };
    const TanuOCRResult fastResult({TanuOCRLine("fast", {0, 0, 1, 1}, 0.5f)});
    const TanuOCRResult emptyResult;

    // The first two fail: the third reads at the fast level on a fresh engine.
    std::vector<Call> calls;
    auto result = TanuTextRecognizer::recognizeWithRetries(true, [&](Level level, bool cpuOnly) {
        // The call is logged before the size is tested, so attempts 1 and 2 see sizes 1 and 2 and
        // throw, and attempt 3 returns.
        calls.push_back({level, cpuOnly});
        if (calls.size() < 3)
            throw platform::OcrError("attempt failed");
        return fastResult;
    });
    EXPECT_EQ(result, fastResult);
    // The first attempt runs as requested, the second repeats it on the CPU only, and the third
    // also drops to the fast level.
    EXPECT_EQ(calls, (std::vector<Call>{{Level::accurate, false}, {Level::accurate, true}, {Level::fast, true}}));

    // Nothing recognized is a success: no further attempt.
    calls.clear();
    result = TanuTextRecognizer::recognizeWithRetries(false, [&](Level level, bool cpuOnly) {
        calls.push_back({level, cpuOnly});
        return emptyResult;
    });
    EXPECT_EQ(calls, (std::vector<Call>{{Level::fast, false}}));

    // All fail: the third attempt's error reaches the caller.
    calls.clear();
    try {
        // The return type is spelled out because the body only throws, and it would otherwise be
        // deduced as void.
        TanuTextRecognizer::recognizeWithRetries(false, [&](Level level, bool cpuOnly) -> TanuOCRResult {
            calls.push_back({level, cpuOnly});
            // The number in the message tells which attempt's error gets through.
            throw platform::OcrError("attempt " + std::to_string(calls.size()));
        });
        FAIL() << "no error";
    } catch (const platform::OcrError& e) {
        EXPECT_STREQ(e.what(), "attempt 3");
    }
    // Starting at the fast level leaves nothing lower to drop to, so the second and third attempts
    // are alike.
    EXPECT_EQ(calls, (std::vector<Call>{{Level::fast, false}, {Level::fast, true}, {Level::fast, true}}));
}

TEST(TanuOCRRecords, EqualityAndFullText)
{
    // Canonically equivalent texts are equal: precomposed "ş" and "s" + U+0327.
    TanuOCRLine composed("\xC5\x9F"
                         "irket",
                         {0.1, 0.2, 0.3, 0.4}, 0.9f);
    TanuOCRLine decomposed("s\xCC\xA7irket", {0.1, 0.2, 0.3, 0.4}, 0.9f);
    EXPECT_EQ(composed, decomposed);
    // Equivalence does not go as far as ignoring the cedilla: a plain "s" is a different text. The
    // box and the confidence count as well, as the next two checks show.
    EXPECT_FALSE(composed == TanuOCRLine("sirket", {0.1, 0.2, 0.3, 0.4}, 0.9f));
    EXPECT_FALSE(composed == TanuOCRLine("\xC5\x9F"
                                         "irket",
                                         {0.1, 0.2, 0.3, 0.5}, 0.9f));
    EXPECT_FALSE(composed == TanuOCRLine("\xC5\x9F"
                                         "irket",
                                         {0.1, 0.2, 0.3, 0.4}, 0.8f));

    EXPECT_EQ(TanuOCRResult().fullText(), "");
    EXPECT_EQ(TanuOCRResult({TanuOCRLine("A", {}, 1), TanuOCRLine("B", {}, 1)}).fullText(), "A\nB");
    // An empty line keeps its separator, so the text ends in a line break.
    EXPECT_EQ(TanuOCRResult({TanuOCRLine("A", {}, 1), TanuOCRLine("", {}, 1)}).fullText(), "A\n");
}

TEST(TanuVisionServices, FeaturePrintAndOffsetEdges)
{
    // One pixel is too little for a feature print, and the failure must arrive as an error with a
    // fixed domain, code and text.
    ImageSurface tiny(1, 1, ImageSurface::Format::rgb24);
    try {
        TanuVisionServices::featurePrint(tiny);
        FAIL() << "no error";
    } catch (const TanuVisionError& e) {
        EXPECT_EQ(e.domain(), "TanuVisionServices");
        EXPECT_EQ(e.code(), 1);
        EXPECT_EQ(e.localizedDescription(), "Could not compute image feature print.");
    }
    ImageSurface blank(64, 64, ImageSurface::Format::rgb24);
    blank.fill({1, 1, 1, 1});
    // A uniform image offers nothing to align, yet the offset must come out as exactly zero.
    auto offset = TanuVisionServices::translationalOffset(blank, blank);
    EXPECT_EQ(offset.dx, 0);
    EXPECT_EQ(offset.dy, 0);

    auto page = renderLines({"Feature print"});
    // Two separate prints of the same page must agree exactly, so the computation has to be
    // repeatable.
    EXPECT_DOUBLE_EQ(TanuVisionServices::featurePrint(page).distance(TanuVisionServices::featurePrint(page)), 0);
}
