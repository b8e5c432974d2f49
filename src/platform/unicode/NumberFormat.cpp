#include "platform/unicode/NumberFormat.h"

#include "IcuText.h"

#include <memory>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>

namespace tanu::platform::unicode {

std::optional<std::string> formatDecimal(double value, std::string_view localeTag, int minimumFractionDigits,
                                         int maximumFractionDigits)
{
    UErrorCode status = U_ZERO_ERROR;
    auto locale =
        icu::Locale::forLanguageTag(icu::StringPiece(localeTag.data(), static_cast<int32_t>(localeTag.size())), status);
    if (U_FAILURE(status))
        return std::nullopt;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, UNUM_DECIMAL, status));
    if (U_FAILURE(status) || !format)
        return std::nullopt;
    format->setMinimumFractionDigits(minimumFractionDigits);
    format->setMaximumFractionDigits(maximumFractionDigits);
    format->setRoundingMode(icu::NumberFormat::kRoundHalfEven);
    icu::UnicodeString text = toIcu("");
    format->format(value, text);
    std::string out = toUtf8(text);
    if (out.empty())
        return std::nullopt;
    return out;
}

} // namespace tanu::platform::unicode
