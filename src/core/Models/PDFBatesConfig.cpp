/*
 * Builds the text of a Bates stamp from a start number and a page offset, and converts the
 * settings to and from JSON. Values enter on two paths: the public constructor forces the numbers
 * into range, while fromJson fills a default-constructed object directly, so formattedStamp guards
 * against out-of-range numbers itself.
 */
#include "core/Models/PDFBatesConfig.h"

#include "platform/json/JsonDecoder.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace tanu::core {

namespace {

double clampOrLower(double value, double lower, double upper)
{
    // std::clamp would hand a not-a-number back unchanged, because its comparisons with the bounds
    // are both false.
    if (std::isnan(value))
        return lower;
    return std::clamp(value, lower, upper);
}

} // namespace

PDFBatesConfig::PDFBatesConfig(std::string prefix, std::string suffix, int64_t startNumber, int64_t digits,
                               PDFBatesPosition position, double fontSize, double marginPt)
    : prefix(std::move(prefix)), suffix(std::move(suffix)), startNumber(std::max<int64_t>(startNumber, 0)),
      digits(std::clamp<int64_t>(digits, 3, 10)), position(position), fontSize(clampOrLower(fontSize, 6, 24)),
      marginPt(clampOrLower(marginPt, 8, 120))
{
}

std::string PDFBatesConfig::formattedStamp(int64_t pageOffset) const
{
    int64_t offset = std::max<int64_t>(pageOffset, 0);
    int64_t number;
    // The offset is at least 0 here, so the sum can only overflow upwards, which makes the largest
    // integer the right limit even for a negative decoded start number.
    if (__builtin_add_overflow(offset, startNumber, &number))
        number = std::numeric_limits<int64_t>::max();
    // Decoded values are not clamped: keep the width sane and the sign in front.
    int64_t width = std::clamp<int64_t>(digits, 0, 64);
    // With prefix "A", start number 7, digits 4 and page offset 2 this gives "A0009".
    return prefix + fmt::format("{:0{}}", number, width) + suffix;
}

platform::Json PDFBatesConfig::toJson() const
{
    platform::Json json = platform::Json::object();
    json.set("prefix", prefix);
    json.set("suffix", suffix);
    json.set("startNumber", static_cast<long long>(startNumber));
    json.set("digits", static_cast<long long>(digits));
    json.set("position", rawValue(position));
    json.set("fontSize", fontSize);
    json.set("marginPt", marginPt);
    return json;
}

PDFBatesConfig PDFBatesConfig::fromJson(const platform::Json& json)
{
    const platform::JsonObjectDecoder o(json);
    PDFBatesConfig config;
    config.prefix = o.string("prefix");
    config.suffix = o.string("suffix");
    config.startNumber = o.integer("startNumber");
    config.digits = o.integer("digits");
    const std::string raw = o.string("position");
    // An unknown position text ends decoding with an error that quotes it, so no default corner is
    // substituted.
    auto position = batesPositionFromRawValue(raw);
    if (!position)
        throw platform::JsonError("unknown position \"" + raw + "\"");
    config.position = *position;
    config.fontSize = o.real("fontSize");
    config.marginPt = o.real("marginPt");
    return config;
}

} // namespace tanu::core
