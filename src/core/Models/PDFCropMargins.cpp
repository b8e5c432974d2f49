/*
 * Limits crop margins to the accepted percent range and converts them to and from JSON. The
 * constructor passes every margin through clampPercent; fromJson does not, so code that needs the
 * range for decoded margins must apply clampPercent itself.
 */
#include "core/Models/PDFCropMargins.h"

#include "platform/json/JsonDecoder.h"

#include <algorithm>
#include <cmath>

namespace tanu::core {

double PDFCropMargins::clampPercent(double value)
{
    // Written as a negated comparison so that a not-a-number, for which every comparison is false,
    // also gives 0. For example -2 gives 0 and 50 gives 35.
    if (!(value >= 0))
        return 0;
    return std::min(value, 35.0);
}

PDFCropMargins::PDFCropMargins(double topPercent, double bottomPercent, double leftPercent, double rightPercent)
    : topPercent(clampPercent(topPercent)), bottomPercent(clampPercent(bottomPercent)),
      leftPercent(clampPercent(leftPercent)), rightPercent(clampPercent(rightPercent))
{
}

platform::Json PDFCropMargins::toJson() const
{
    platform::Json json = platform::Json::object();
    json.set("topPercent", topPercent);
    json.set("bottomPercent", bottomPercent);
    json.set("leftPercent", leftPercent);
    json.set("rightPercent", rightPercent);
    return json;
}

PDFCropMargins PDFCropMargins::fromJson(const platform::Json& json)
{
    const platform::JsonObjectDecoder o(json);
    PDFCropMargins margins;
    margins.topPercent = o.real("topPercent");
    margins.bottomPercent = o.real("bottomPercent");
    margins.leftPercent = o.real("leftPercent");
    margins.rightPercent = o.real("rightPercent");
    return margins;
}

} // namespace tanu::core
