#pragma once

#include <string>

namespace tanu::cli {

// A floating-point number in texts: the shortest decimal form that reads back
// as the same value, with at least one fractional digit (5 gives "5.0",
// 12.25 "12.25"); exponent form below 0.0001 (0.00001 gives "1e-05") and
// from 1e16 up. Independent of the C locale.
std::string formatDecimal(double value);

} // namespace tanu::cli
