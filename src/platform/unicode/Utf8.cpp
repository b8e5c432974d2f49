/*
 * Checks and repairs UTF-8 with one decoder, sequenceLength, which both public functions call at
 * each position. They move on by the length it returns and differ in what they do on 0: one gives
 * up, the other substitutes.
 */
#include "platform/unicode/Utf8.h"

#include <cstdint>

namespace tanu::platform::unicode {

namespace {

// Length of the well-formed sequence starting at i, or 0.
std::size_t sequenceLength(std::string_view s, std::size_t i)
{
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = at(i);
    if (c < 0x80)
        return 1;
    std::size_t n;
    std::uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is ill-formed; this test also keeps the loop below
    // inside the text.
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (at(i + k) & 0x3F);
    }
    // Refuses overlong forms: C0 AF decodes to 0x2F, which fits in one byte.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000))
        return 0;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        auto n = sequenceLength(bytes, i);
        if (!n)
            return false;
        i += n;
    }
    return true;
}

std::string sanitizeUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        auto n = sequenceLength(bytes, i);
        if (n) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            // Goes on by one byte only, so a valid character right after a broken one survives: E2
            // 82 41 gives two U+FFFD and "A".
            ++i;
        }
    }
    return out;
}

} // namespace tanu::platform::unicode
