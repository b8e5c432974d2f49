/*
 * Checks the Unicode helpers on UTF-8 strings: counting and cutting by visible character, normal
 * forms, case mapping, trimming, collation, validation, regular expressions and the user's
 * language list. Many inputs are written as raw bytes, because the composed and decomposed forms
 * of a letter look alike in an editor and ill-formed bytes cannot be typed. The collation and
 * language tests change the process environment and unset those variables at the end, so later
 * tests do not inherit them.
 */
#include "platform/unicode/Unicode.h"
#include "platform/unicode/PreferredLanguages.h"
#include "platform/unicode/Regex.h"
#include "platform/unicode/Utf8.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace u = tanu::platform::unicode;

TEST(Unicode, CountsUserPerceivedCharacters)
{
    // Three emoji held together by two zero width joiners: 18 bytes and 5 code points, yet one
    // visible character.
    std::string family =
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"; // one emoji sequence
    std::string decomposed = "e\xCC\x81";                                           // e + combining acute
    EXPECT_EQ(u::graphemeCount(family + decomposed + "a"), 3u);
    EXPECT_EQ(u::graphemeCount(""), 0u);
    EXPECT_EQ(u::graphemePrefix("Deleted", 3), "Del");
    EXPECT_EQ(u::graphemePrefix(decomposed + "xy", 1), decomposed);
    EXPECT_EQ(u::graphemeSuffix("files", 3), "les");
    // A count beyond the length gives the whole text.
    EXPECT_EQ(u::graphemeSuffix("ab", 5), "ab");
    EXPECT_EQ(u::graphemeClusters("a" + decomposed).size(), 2u);
}

TEST(Unicode, NormalisesAndMapsCaseInTheRootLocale)
{
    EXPECT_EQ(u::nfc("e\xCC\x81"), "\xC3\xA9");
    EXPECT_EQ(u::nfd("\xC3\xA9"), "e\xCC\x81");
    // "ß" becomes "SS", so the result can have more letters than the input, and "i" becomes a
    // plain "I" as the locale is the root one.
    EXPECT_EQ(u::uppercased("istanbul straße"), "ISTANBUL STRASSE");
    EXPECT_EQ(u::lowercased("İI"), "i̇i"); // root locale: no Turkish dotless i
    EXPECT_TRUE(u::equalsCaseInsensitive("ENGLISH", "english"));
    EXPECT_TRUE(u::equalsCaseInsensitive("Straße", "STRASSE"));
    EXPECT_FALSE(u::equalsCaseInsensitive("Türkçe", "Turkish"));
    EXPECT_LT(u::compareCaseInsensitive("apple", "Banana"), 0);
    // Protocol words: A to Z only, other bytes (UTF-8 included) as they are.
    EXPECT_EQ(u::asciiLowercased("HTTPS-Tr_TR.GIF"), "https-tr_tr.gif");
    EXPECT_EQ(u::asciiLowercased("\xC4\xB0I\xC3\x87"), "\xC4\xB0i\xC3\x87"); // İIÇ
    EXPECT_EQ(u::asciiLowercased('Z'), 'z');
    // '[' follows 'Z' directly in ASCII, so a range one too wide would change it.
    EXPECT_EQ(u::asciiLowercased('['), '[');
}

TEST(Unicode, ConvertsCodePointsAndIllFormedTextToWellFormedUtf8)
{
    // Past the 3-byte forms, with two surrogate code points that pair up,
    // one that does not, and one past U+10FFFF (left out).
    EXPECT_EQ(u::fromUtf32(U"a\u00E9\u20AC"), "a\xC3\xA9\xE2\x82\xAC");
    // 0xD83D and 0xDE00 join into U+1F600, the same character as the first element. The lone
    // 0xD800 becomes U+FFFD, and "!" after it is kept.
    EXPECT_EQ(u::fromUtf32(std::u32string{0x1F600, 0xD83D, 0xDE00, 0xD800, 0x21, 0x110000}),
              "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xEF\xBF\xBD!");
    EXPECT_EQ(u::fromUtf32(U""), "");
    EXPECT_EQ(u::toUtf32("x\xF0\x9F\x98\x80"), (std::u32string{U'x', 0x1F600}));
    // Bad bytes come back as U+FFFD, through every service.
    EXPECT_EQ(u::nfc("a\xFF!"), "a\xEF\xBF\xBD!");
    EXPECT_EQ(u::uppercased("\xC3\xA9\xC3"), "\xC3\x89\xEF\xBF\xBD");
    // The cut-off sequence E2 82 becomes one U+FFFD, not one for each byte.
    EXPECT_EQ(u::Regex("z+").replaceAll("\xE2\x82zzz", "-"), "\xEF\xBF\xBD-");
    EXPECT_EQ(u::graphemeClusters("\xF0\x9F\x98\x80\xFF"),
              (std::vector<std::string>{"\xF0\x9F\x98\x80", "\xEF\xBF\xBD"}));
    // A long text, beyond any inline buffer.
    std::string longText(5000, 'x');
    // The two-byte letter at the very end shows whether the tail of a long text survives both
    // conversions.
    longText += "\xC3\xA9";
    EXPECT_EQ(u::lowercased(u::uppercased(longText)), longText);
}

TEST(Unicode, TrimsWhiteSpaceWithOrWithoutLineBreaks)
{
    EXPECT_EQ(u::trimmed(" \t\n tr \u00A0\r\n"), "tr");
    EXPECT_EQ(u::trimmed("\u2003x\u3000"), "x");
    // With line breaks outside the set, trimming stops at "\n" and leaves it in place.
    EXPECT_EQ(u::trimmed(" 1\n", u::TrimSet::whitespace), "1\n");
    EXPECT_EQ(u::trimmed("\t3 ", u::TrimSet::whitespace), "3");
    EXPECT_EQ(u::trimmed("   "), "");
}

TEST(Unicode, KeepsOnlyLettersMarksAndDigits)
{
    EXPECT_EQ(u::alphanumericsOnly("Tanu PDF-2_x.!"), "TanuPDF2x");
    // The combining dot after "i" is a mark and stays; dropping it would change the letter. Digits
    // of other scripts count as digits.
    EXPECT_EQ(u::alphanumericsOnly("i\u0307ş 日本 ٣"), "i\u0307ş日本٣");
    EXPECT_EQ(u::alphanumericsOnly(" -_. "), "");
}

TEST(Unicode, CollatesCaseInsensitivelyForTheUser)
{
    setenv("LANGUAGE", "en", 1);
    // Compared by bytes, "Croatian" would come first, as capitals precede small letters in ASCII.
    EXPECT_LT(u::localizedCaseInsensitiveCompare("chinese (Simplified)", "Croatian"), 0);
    EXPECT_EQ(u::localizedCaseInsensitiveCompare("Dutch", "dutch"), 0);
    unsetenv("LANGUAGE");
}

TEST(Unicode, ValidatesUtf8)
{
    EXPECT_TRUE(u::isValidUtf8("çğ日本\xF0\x9F\x98\x80"));
    // In order: an overlong form of zero, the surrogate U+D800, U+110000, a sequence cut short and
    // a lone continuation byte.
    for (const char* bad : {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\x80"})
        EXPECT_FALSE(u::isValidUtf8(bad)) << bad;
    EXPECT_EQ(u::sanitizeUtf8("a\xFFz"), "a\xEF\xBF\xBDz");
}

TEST(Regex, MatchesWithInlineFlagsAndWordBoundaries)
{
    u::Regex r("(?i)\\bapi[_ -]?key\\b\\s*[:=]\\s*(\\S+)");
    auto m = r.firstMatch("Prefix — API-Key = sk-123 rest");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text, "API-Key = sk-123");
    ASSERT_EQ(m->groups.size(), 1u);
    EXPECT_EQ(m->groups[0]->text, "sk-123");
    // The offset counts bytes: the dash takes 3, so the match starts at 11 although only 9
    // characters precede it.
    EXPECT_EQ(m->offset, std::string("Prefix — ").size());
    EXPECT_FALSE(r.matches("myapikey=1"));
    EXPECT_EQ(u::Regex("\\d+").allMatches("a1 b22 ç333").size(), 3u);
    EXPECT_EQ(u::Regex("(?i)bearer\\s+\\S+").replaceAll("Bearer abc and bearer x", "Bearer [REDACTED]"),
              "Bearer [REDACTED] and Bearer [REDACTED]");
    // Unescaped, "$1" would be read as a group reference, and this pattern has no group.
    EXPECT_EQ(u::Regex("x").replaceAll("x", u::Regex::escapeReplacement("$1\\")), "$1\\");
    EXPECT_THROW(u::Regex("(unclosed"), u::RegexError);
}

TEST(PreferredLanguages, ComeFromTheLocaleEnvironment)
{
    setenv("LANGUAGE", "tr_TR.UTF-8:de@euro::C", 1);
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "pt_BR.UTF-8", 1);
    setenv("LANG", "fr_FR.UTF-8", 1);
    // Encoding and modifier are cut off, and the empty entry and "C" are skipped. An empty LC_ALL
    // counts as unset, so LC_MESSAGES adds pt-BR and LANG is not reached.
    EXPECT_EQ(u::preferredLanguages(), (std::vector<std::string>{"tr-TR", "de", "pt-BR"}));
    unsetenv("LANGUAGE");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(u::preferredLanguages(), (std::vector<std::string>{"fr-FR"}));
    setenv("LANG", "C.UTF-8", 1);
    EXPECT_TRUE(u::preferredLanguages().empty());
    unsetenv("LANG");
    unsetenv("LC_ALL");
    EXPECT_EQ(u::languageTagFromLocaleName("sr_RS@latin"), "sr-RS");
}
