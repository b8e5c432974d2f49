#include "core/Models/PDFCompressionProfile.h"

#include "kit/Localization/TanuText.h"

#include <cmath>
#include <fmt/format.h>

namespace tanu::core {

namespace {

// The upper bound first (a not-a-number gives the bound), then the lower one.
double clamp(double value, double low, double high)
{
    double v = std::fmin(value, high);
    return v < low ? low : v;
}

// A whole number for the display name, halves away from zero; a value that is
// not finite or beyond the integer range shows the value actually used.
long long rounded(double value, double usedValue)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return std::llround(usedValue);
    return std::llround(value);
}

} // namespace

double PDFCompressionProfile::dpi() const
{
    switch (kind_) {
    case Kind::custom:
        return clamp(customDPI_, 36, 600);
    case Kind::web72DPI:
        return 72;
    case Kind::ebook150DPI:
        return 150;
    case Kind::print300DPI:
        return 300;
    }
    return 150;
}

double PDFCompressionProfile::jpegQuality() const
{
    switch (kind_) {
    case Kind::custom:
        return clamp(customQuality_, 0.1, 1.0);
    case Kind::web72DPI:
        return 0.58;
    case Kind::ebook150DPI:
        return 0.76;
    case Kind::print300DPI:
        return 0.88;
    }
    return 0.76;
}

std::string PDFCompressionProfile::displayName() const
{
    switch (kind_) {
    case Kind::web72DPI:
        return kit::tanuText("Web / Email (72 DPI)", "Web / E-posta (72 DPI)");
    case Kind::ebook150DPI:
        return kit::tanuText("Balanced / eBook (150 DPI)", "Dengeli / e-Kitap (150 DPI)");
    case Kind::print300DPI:
        return kit::tanuText("Print Quality (300 DPI)", "Baskı Kalitesi (300 DPI)");
    case Kind::custom:
        break;
    }
    auto d = rounded(customDPI_, dpi());
    auto q = rounded(customQuality_ * 100.0, jpegQuality() * 100.0);
    return kit::tanuText(fmt::format("Custom ({} DPI, {}%)", d, q), fmt::format("Özel ({} DPI, %{})", d, q));
}

} // namespace tanu::core
