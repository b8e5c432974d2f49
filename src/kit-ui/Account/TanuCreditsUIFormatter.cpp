/*
 * Turns credit amounts, byte counts and spending caps into text and reads typed caps back. The
 * functions share no state; amounts in micros go through a conversion to credits or dollars before
 * they are formatted. Writing and reading a cap are tied together: editableNumberText tests its
 * two-decimal text with parseLimitInput, so changing the parser can change what a cap field shows.
 */
#include "TanuCreditsUIFormatter.h"

#include "kit/Localization/TanuText.h"
#include "platform/unicode/NumberFormat.h"
#include "platform/unicode/Unicode.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace tanu::kit::ui {

namespace {
// 2.003 counts as whole, so formatCredits shows 2 rather than 2.0.
bool nearWhole(double value)
{
    return std::fabs(value - std::round(value)) < 0.005;
}

// from_chars ignores the C locale but takes no leading plus, so one is removed here and a second
// is refused. The whole text must be consumed: 12x fails, as does a number outside double's range.
std::optional<double> readDouble(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
} // namespace

std::string TanuCreditsUIFormatter::formatCredits(double credits, TanuLanguage language)
{
    if (!std::isfinite(credits) || credits < 0)
        credits = 0;
    int minimum = 1, maximum = 2;
    if (credits >= 100)
        minimum = maximum = 0;
    else if (nearWhole(credits))
        minimum = 0, maximum = 1;
    if (auto text = platform::unicode::formatDecimal(credits, language.rawValue(), minimum, maximum))
        return *text;
    return fmt::format("{:.1f}", credits);
}

std::string TanuCreditsUIFormatter::formatBytes(std::int64_t bytes)
{
    if (bytes <= 0)
        return {};
    const double gib = static_cast<double>(bytes) / 1073741824.0;
    if (gib >= 1)
        return fmt::format("{:.1f} GB", gib);
    return fmt::format("{:.0f} MB", static_cast<double>(bytes) / 1048576.0);
}

TanuCreditsUIFormatter::LimitInput TanuCreditsUIFormatter::parseLimitInput(std::string_view text)
{
    auto trimmed = platform::unicode::trimmed(text);
    if (trimmed.empty())
        return {true, std::nullopt};
    std::string compact;
    for (char c : trimmed) {
        if (c == ' ')
            continue;
        // 1 250,5 becomes 1250.5, while 1,250.5 becomes 1.250.5 and is refused, because the number
        // ends at the second point.
        compact.push_back(c == ',' ? '.' : c);
    }
    auto value = readDouble(compact);
    // from_chars also reads inf and nan, so they have to be refused here.
    if (!value || std::isnan(*value) || std::isinf(*value) || *value < 0)
        return {false, std::nullopt};
    if (*value == 0)
        return {true, std::nullopt};
    return {true, *value};
}

std::string TanuCreditsUIFormatter::editableNumberText(std::optional<double> cap)
{
    if (!cap || !std::isfinite(*cap) || !(*cap > 0))
        return {};
    const double value = *cap;
    if (value == std::trunc(value))
        return fmt::format("{:.0f}", value);
    auto twoDecimals = fmt::format("{:.2f}", value);
    // 12.5 passes as 12.50. For 0.125 the two-decimal text reads back as another number, and 0.001
    // becomes 0.00, which reads as no cap; both go on to the exact form.
    if (parseLimitInput(twoDecimals).value == value)
        return twoDecimals;
    return fmt::format("{}", value); // the shortest text that reads back exactly
}

double TanuCreditsUIFormatter::creditsFromMicros(std::int64_t micros, std::int64_t creditUnitMicros)
{
    const std::int64_t unit = creditUnitMicros < 1 ? 1000 : creditUnitMicros;
    return static_cast<double>(micros) / static_cast<double>(unit);
}

double TanuCreditsUIFormatter::usdFromMicros(std::int64_t micros)
{
    const double usd = static_cast<double>(micros) / 1'000'000.0;
    return std::isfinite(usd) && usd > 0 ? usd : 0;
}

std::string TanuCreditsUIFormatter::formatUSD(double dollars)
{
    return fmt::format("${:.2f}", dollars);
}

std::string TanuCreditsUIFormatter::unitSuffix(TanuLanguage language)
{
    return tanuText("cr", "kr", language);
}

double TanuCreditsUIFormatter::progressFillWidth(double ratio, double availableWidth)
{
    // Written as a negation so that NaN, which fails every ordered comparison, also gives 0. At
    // width 200 a ratio of 0.01 gives 2, raised to 4, and 1.5 gives 200.
    if (!(ratio > 0))
        return 0;
    const double clamped = std::min(ratio, 1.0);
    return std::max(4.0, clamped * availableWidth);
}

} // namespace tanu::kit::ui
