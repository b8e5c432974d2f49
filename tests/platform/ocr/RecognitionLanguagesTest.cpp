/*
 * Checks how language tags become recognizer codes and how a preference list is narrowed to usable
 * ones. The second test reads the languages installed on the machine, so it depends on that
 * environment.
 */
#include "platform/ocr/RecognitionLanguages.h"

#include <gtest/gtest.h>

using namespace tanu::platform;

TEST(RecognitionLanguages, MapsLanguageTagsToRecognizerCodes)
{
    // The region is ignored for tags such as en-US, but for Chinese the script or region selects
    // the code. Letter case and the separator do not matter, and a recognizer code is accepted as
    // it is.
    const std::pair<const char*, const char*> cases[] = {
        {"tr-TR", "tur"}, {"en-US", "eng"},       {"de-DE", "deu"},       {"es-ES", "spa"},       {"en", "eng"},
        {"EN_gb", "eng"}, {"pt-BR", "por"},       {"zh-Hans", "chi_sim"}, {"zh-Hant", "chi_tra"}, {"zh-TW", "chi_tra"},
        {"eng", "eng"},   {"chi_sim", "chi_sim"}, {"TUR", "tur"},
    };
    for (const auto& [tag, code] : cases)
        EXPECT_EQ(recognitionLanguageCode(tag), code) << tag;
    EXPECT_FALSE(recognitionLanguageCode("xx-YY").has_value());
    EXPECT_FALSE(recognitionLanguageCode("").has_value());
}

TEST(RecognitionLanguages, ResolvesAgainstInstalledData)
{
    auto installed = installedRecognitionLanguages();
    // Stops here when required language data is absent, since the results below rely on it.
    for (const char* code : {"deu", "eng", "spa", "tur"})
        ASSERT_NE(std::find(installed.begin(), installed.end(), code), installed.end()) << code;

    // Order of preference kept, duplicates folded, unknown and missing languages dropped.
    auto resolved = resolveRecognitionLanguages({"tr-TR", "xx-YY", "en-US", "en-GB", "ja-JP", "de-DE"});
    // Both en-US and en-GB map to eng, which appears once, at the place of the first.
    EXPECT_EQ(resolved.codes, (std::vector<std::string>{"tur", "eng", "deu"}));
    std::vector<std::string> expectedDropped{"xx-YY"};
    if (std::find(installed.begin(), installed.end(), "jpn") == installed.end())
        expectedDropped.push_back("ja-JP");
    EXPECT_EQ(resolved.dropped, expectedDropped);
    EXPECT_TRUE(resolveRecognitionLanguages({}).codes.empty());
}
