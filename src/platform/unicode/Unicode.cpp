/*
 * Does text work through ICU: UTF-8 input becomes a UTF-16 icu::UnicodeString, ICU works on that,
 * and the result goes back to UTF-8. The grapheme functions share one list of boundaries and
 * differ in how they cut it, while trimming and filtering walk UTF-32 code points. Comparison has
 * a shorter path for ASCII. When ICU reports a failure, normalisation and comparison fall back to
 * something simpler and do not tell the caller.
 */
#include "platform/unicode/Unicode.h"

#include "IcuText.h"
#include "platform/unicode/PreferredLanguages.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace tanu::platform::unicode {

namespace {

// Boundaries (UTF-16 offsets) of the grapheme clusters of s, starting with 0.
std::vector<int32_t> graphemeBoundaries(const icu::UnicodeString& s)
{
    // N clusters give N + 1 offsets, the last being the length: "e", U+0301, "x" gives 0, 2, 3.
    // Callers index this list on that basis.
    std::vector<int32_t> bounds;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) {
        // Fall back to code points; ICU's data is linked in, so this is not expected.
        for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1))
            bounds.push_back(i);
        bounds.push_back(s.length());
        return bounds;
    }
    it->setText(s);
    for (int32_t p = it->first(); p != icu::BreakIterator::DONE; p = it->next())
        bounds.push_back(p);
    // Callers compute size() - 1 without a check, so the list must hold at least the 0.
    if (bounds.empty())
        bounds.push_back(0);
    return bounds;
}

const icu::Normalizer2* normalizer(bool composed)
{
    // ICU owns these shared instances, so the pointer must not be deleted.
    UErrorCode status = U_ZERO_ERROR;
    auto n = composed ? icu::Normalizer2::getNFCInstance(status) : icu::Normalizer2::getNFDInstance(status);
    return U_SUCCESS(status) ? n : nullptr;
}

std::string normalize(std::string_view text, bool composed)
{
    auto n = normalizer(composed);
    if (!n)
        return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out = toIcu("");
    n->normalize(toIcu(text), out, status);
    return U_SUCCESS(status) ? toUtf8(out) : std::string(text);
}

int sign(int v)
{
    // ICU's caseCompare may return any negative or positive number; callers are promised -1, 0 or
    // 1.
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

bool isAscii(std::string_view s)
{
    // Where char is signed, byte 0xC3 is negative and would pass as ASCII without the cast.
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

char asciiLowercased(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string asciiLowercased(std::string_view text)
{
    // Working byte by byte keeps UTF-8 intact, as the bytes of a multi-byte character are all 0x80
    // or above.
    std::string out(text);
    for (char& c : out)
        c = asciiLowercased(c);
    return out;
}

std::vector<std::string> graphemeClusters(std::string_view text)
{
    auto s = toIcu(text);
    auto b = graphemeBoundaries(s);
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        out.push_back(toUtf8(s.tempSubStringBetween(b[i], b[i + 1])));
    return out;
}

std::size_t graphemeCount(std::string_view text)
{
    if (text.empty())
        return 0;
    return graphemeBoundaries(toIcu(text)).size() - 1;
}

std::string graphemePrefix(std::string_view text, std::size_t n)
{
    auto s = toIcu(text);
    auto b = graphemeBoundaries(s);
    if (n + 1 >= b.size())
        return toUtf8(s);
    // With bounds 0, 2, 3, 5 (three clusters) and n = 2 this cuts at b[2] = 3.
    return toUtf8(s.tempSubStringBetween(0, b[n]));
}

std::string graphemeSuffix(std::string_view text, std::size_t n)
{
    auto s = toIcu(text);
    auto b = graphemeBoundaries(s);
    if (n + 1 >= b.size())
        return toUtf8(s);
    // Counts back from the last bound: with bounds 0, 2, 3, 5 and n = 2 the index is 4 - 1 - 2 =
    // 1, so the cut is at 2.
    return toUtf8(s.tempSubStringBetween(b[b.size() - 1 - n], s.length()));
}

std::string nfc(std::string_view text)
{
    return normalize(text, true);
}
std::string nfd(std::string_view text)
{
    return normalize(text, false);
}

std::string uppercased(std::string_view text)
{
    auto s = toIcu(text);
    // The length may change: "ß" becomes "SS".
    s.toUpper(icu::Locale::getRoot());
    return toUtf8(s);
}

std::string lowercased(std::string_view text)
{
    auto s = toIcu(text);
    s.toLower(icu::Locale::getRoot());
    return toUtf8(s);
}

std::string caseFolded(std::string_view text)
{
    auto s = toIcu(text);
    s.foldCase(U_FOLD_CASE_DEFAULT);
    return toUtf8(s);
}

int compareCaseInsensitive(std::string_view a, std::string_view b)
{
    if (isAscii(a) && isAscii(b)) {
        // Full case folding of ASCII is ASCII lower case; same order as below.
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            char x = asciiLowercased(a[i]), y = asciiLowercased(b[i]);
            if (x != y)
                return x < y ? -1 : 1;
        }
        // One text is a prefix of the other here, and the shorter sorts first.
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    return sign(toIcu(a).caseCompare(toIcu(b), U_FOLD_CASE_DEFAULT));
}

bool equalsCaseInsensitive(std::string_view a, std::string_view b)
{
    // Full folding can match texts of different length ("Straße" and "STRASSE"), so unequal sizes
    // do not settle the answer.
    return compareCaseInsensitive(a, b) == 0;
}

int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b)
{
    auto langs = preferredLanguages();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::getRoot();
    if (!langs.empty()) {
        locale = icu::Locale::forLanguageTag(langs.front(), status);
        if (U_FAILURE(status))
            locale = icu::Locale::getRoot();
        // ICU functions do nothing when handed a failed status, so a bad language tag would
        // otherwise also stop the collator from being made.
        status = U_ZERO_ERROR;
    }
    std::unique_ptr<icu::Collator> coll(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !coll)
        return compareCaseInsensitive(a, b);
    // Secondary strength counts letters and accents but not case: "resume" equals "Resume" and
    // differs from "résumé".
    coll->setStrength(icu::Collator::SECONDARY);
    status = U_ZERO_ERROR;
    auto r = coll->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                               icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status))
        return compareCaseInsensitive(a, b);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

std::string trimmed(std::string_view text, TrimSet set)
{
    // Nothing to trim when both ends are printable ASCII (the common case).
    auto plain = [](char c) { return c > 0x20 && c < 0x7f; };
    if (text.empty() || (plain(text.front()) && plain(text.back())))
        return std::string(text);
    auto cps = toUtf32(text);
    auto isTrim = [set](char32_t c) {
        // Line breaks are not in this set and stop the trimming: "a \n" stays whole, since its
        // last character is not trimmed.
        if (set == TrimSet::whitespace)
            return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
        // UBool is not bool, and the lambda's two returns must have one type.
        return static_cast<bool>(u_isUWhiteSpace(static_cast<UChar32>(c)));
    };
    // The kept range is [b, e). For text that is all white space the first loop ends with b == e
    // and the result is empty.
    std::size_t b = 0, e = cps.size();
    while (b < e && isTrim(cps[b]))
        ++b;
    while (e > b && isTrim(cps[e - 1]))
        --e;
    return fromUtf32(std::u32string_view(cps).substr(b, e - b));
}

std::string alphanumericsOnly(std::string_view text)
{
    auto cps = toUtf32(text);
    std::erase_if(cps, [](char32_t c) {
        // The mask has the single bit of the character's category. Marks are kept so that a
        // decomposed accent stays with its letter: "e", U+0301, "-", "2" loses only the hyphen.
        return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) == 0;
    });
    return fromUtf32(cps);
}

std::u32string toUtf32(std::string_view text)
{
    auto s = toIcu(text);
    std::u32string out;
    // Enough room, as there are never more code points than UTF-16 units.
    out.reserve(static_cast<std::size_t>(s.length()));
    // moveIndex32 steps over a surrogate pair as a whole, so char32At does not read the same pair
    // twice.
    for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1))
        out.push_back(static_cast<char32_t>(s.char32At(i)));
    return out;
}

std::string fromUtf32(std::u32string_view text)
{
    // As UTF-16 first: a code point past U+10FFFF is left out, a surrogate
    // code point goes in as one unit (and out as U+FFFD when unpaired).
    std::u16string units;
    units.reserve(text.size());
    for (char32_t c : text) {
        if (c <= 0xFFFF) {
            units.push_back(static_cast<char16_t>(c));
        } else if (c <= 0x10FFFF) {
            // Code points above U+FFFF need a surrogate pair: U+1F600 becomes D83D DE00.
            units.push_back(static_cast<char16_t>(U16_LEAD(c)));
            units.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        }
    }
    return toUtf8(units.data(), static_cast<int32_t>(units.size()));
}

} // namespace tanu::platform::unicode
