#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tanu::platform::unicode {

// A number in the decimal style of a locale (a language tag such as "tr" or
// "pt-BR"): the locale's grouping and decimal separators, between the given
// counts of fraction digits, rounded half to even. Independent of the C
// locale. None when the locale's formatter cannot be made.
std::optional<std::string> formatDecimal(double value, std::string_view localeTag, int minimumFractionDigits,
                                         int maximumFractionDigits);

} // namespace tanu::platform::unicode
