/*
 * Turns a double into text that does not depend on the locale, choosing fixed or exponent form by
 * its magnitude.
 */
#include "cli/NumberFormatting.h"

#include <charconv>
#include <cmath>

namespace tanu::cli {

std::string formatDecimal(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buf[64];
    double magnitude = std::fabs(value);
    // Zero is also below 1e-4; without the first test it would print as 0e+00 instead of 0.0.
    bool exponent = value != 0 && (magnitude < 1e-4 || magnitude >= 1e16);
    auto res = std::to_chars(buf, buf + sizeof buf, value,
                             exponent ? std::chars_format::scientific : std::chars_format::fixed);
    std::string s(buf, res.ptr);
    if (!exponent && s.find('.') == std::string::npos)
        s += ".0";
    return s;
}

} // namespace tanu::cli
