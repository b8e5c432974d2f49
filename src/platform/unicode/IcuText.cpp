#include "IcuText.h"

#include <unicode/ustring.h>

namespace tanu::platform::unicode {

icu::UnicodeString toIcu(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text)
{
    return toUtf8(text.getBuffer(), text.length());
}

std::string toUtf8(const char16_t* units, std::int32_t length)
{
    std::string out;
    if (!units || length <= 0)
        return out;
    // A UTF-16 unit never takes more than three bytes of UTF-8 (a pair, four).
    out.resize(static_cast<std::size_t>(length) * 3);
    std::int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<std::int32_t>(out.size()), &written, units, length, 0xFFFD, nullptr,
                       &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(written) : 0);
    return out;
}

} // namespace tanu::platform::unicode
