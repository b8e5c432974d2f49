/*
 * Draws short lines of Helvetica into RGB strips and checks what the recognizer reads back from
 * them. textStrip() makes the picture and joined() turns the recognized lines into one string to
 * compare. The tests cover how language tags become the engine's language list, where a line's box
 * lies, what blank or tiny images give, and how the two levels differ on light text over a dark
 * ground.
 */
#include "platform/ocr/TextRecognizer.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageSurface.h"
#include "platform/text/TextLine.h"

#include <gtest/gtest.h>

using namespace tanu::platform;

namespace {

// A 150-dpi strip with one line of 16-point text, dark on light or light on dark.
ImageSurface textStrip(const std::string& text, bool inverted)
{
    // Drawing is laid out in points and scaled to pixels: 500 points at 150/72 is 1041.67, which
    // the cast cuts to 1041 pixels.
    constexpr double scale = 150.0 / 72;
    ImageSurface image(static_cast<int>(500 * scale), static_cast<int>(60 * scale), ImageSurface::Format::rgb24);
    image.fill(inverted ? Rgba{0.1, 0.1, 0.1, 1} : Rgba{1, 1, 1, 1});
    GraphicsContext context(image);
    context.scale(scale, scale);
    TextLine(text, Font("Helvetica", 16), inverted ? Rgba{1, 1, 1, 1} : Rgba{0, 0, 0, 1}).draw(context, {20, 36});
    context.flush();
    return image;
}

std::string joined(const std::vector<RecognizedLine>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += (text.empty() ? "" : "\n") + line.text;
    return text;
}

} // namespace

TEST(TextRecognizer, LanguagesAreFilteredBeforeTheEngineStarts)
{
    TextRecognizer mixed({"tr-TR", "xx-YY", "en-US", "en-GB"}, TextRecognizer::Level::accurate);
    // The two English tags give eng once, in order of first appearance; the unknown tag is set
    // aside and reported.
    EXPECT_EQ(mixed.languageSpec(), "tur+eng");
    EXPECT_EQ(mixed.droppedLanguageTags(), std::vector<std::string>{"xx-YY"});

    TextRecognizer none({}, TextRecognizer::Level::fast);
    // An empty list falls back to eng, so the recognizer still reads.
    EXPECT_EQ(none.languageSpec(), "eng");
    EXPECT_TRUE(none.droppedLanguageTags().empty());
    EXPECT_EQ(joined(none.recognize(textStrip("Recognized anyway", false))), "Recognized anyway");
}

TEST(TextRecognizer, ReadsLinesWithNormalizedBoxes)
{
    TextRecognizer recognizer({"en-US"}, TextRecognizer::Level::accurate);
    auto image = textStrip("Quarterly report 2024", false);
    auto lines = recognizer.recognize(image);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Quarterly report 2024");
    // Origin bottom left: the baseline is 24 points above the strip's bottom.
    const auto& box = lines[0].boundingBox;
    EXPECT_NEAR(box.x, 20.0 / 500, 0.01);
    // The box is given in fractions of the strip. Taking 4 points below the baseline leaves room
    // for descenders: 20/60 is 0.33.
    EXPECT_NEAR(box.y, (60 - 36 - 4) / 60.0, 0.08);
    EXPECT_GT(box.y + box.height, (60 - 36 + 10) / 60.0);
    EXPECT_GT(lines[0].confidence, 0.8f);
    // The same recognizer reads a second image independently of the first.
    EXPECT_TRUE(recognizer.recognize(textStrip(" ", false)).empty());
    ImageSurface speck(2, 2, ImageSurface::Format::rgb24);
    EXPECT_TRUE(recognizer.recognize(speck).empty());
}

TEST(TextRecognizer, OnlyTheAccurateLevelRereadsLightTextOnDark)
{
    auto image = textStrip("Confidential summary", true);
    TextRecognizer accurate({"en-US"}, TextRecognizer::Level::accurate);
    EXPECT_EQ(joined(accurate.recognize(image)), "Confidential summary");
    // The fast level skips the inverted second reading.
    TextRecognizer fast({"en-US"}, TextRecognizer::Level::fast);
    EXPECT_NE(joined(fast.recognize(image)), "Confidential summary");
}
