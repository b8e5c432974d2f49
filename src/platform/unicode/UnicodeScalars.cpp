/*
 * Changes UTF-8 text by way of a temporary icu::UnicodeString, independent of the user's locale
 * and with no state between calls. Filtering and trimming move by whole code points with
 * moveIndex32, so a surrogate pair is neither split nor judged by halves.
 */
#include "platform/unicode/UnicodeScalars.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace tanu::platform {

namespace {

icu::UnicodeString fromUtf8(std::string_view utf8)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string toUtf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool isWhitespaceOrNewline(UChar32 c)
{
    return u_isUWhiteSpace(c) || c == 0x0085 || c == 0x2028 || c == 0x2029;
}

} // namespace

std::string UnicodeScalars::lowercased(std::string_view utf8)
{
    icu::UnicodeString text = fromUtf8(utf8);
    text.toLower(icu::Locale::getRoot());
    return toUtf8(text);
}

std::string UnicodeScalars::keepingAlphanumerics(std::string_view utf8)
{
    icu::UnicodeString text = fromUtf8(utf8), kept;
    for (int32_t i = 0; i < text.length();) {
        UChar32 c = text.char32At(i);
        // Marks count as well as letters and digits, so a combining accent is not stripped from
        // its letter.
        if (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK))
            kept.append(c);
        i = text.moveIndex32(i, 1);
    }
    return toUtf8(kept);
}

std::string UnicodeScalars::trimmingWhitespace(std::string_view utf8)
{
    icu::UnicodeString text = fromUtf8(utf8);
    int32_t start = 0, end = text.length();
    while (start < end && isWhitespaceOrNewline(text.char32At(start)))
        start = text.moveIndex32(start, 1);
    while (end > start) {
        // The end is exclusive, so the last character starts one code point before it; that may be
        // two units back.
        int32_t previous = text.moveIndex32(end, -1);
        if (!isWhitespaceOrNewline(text.char32At(previous)))
            break;
        end = previous;
    }
    // Text of white space only leaves start equal to end and gives an empty string.
    return toUtf8(text.tempSubStringBetween(start, end));
}

} // namespace tanu::platform
