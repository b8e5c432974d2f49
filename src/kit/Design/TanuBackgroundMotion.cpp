/*
 * Converts the two background motions to and from text and JSON; decoding looks the text up among
 * the listed cases, so a new motion has to be added to that list as well as to the enum.
 */
#include "kit/Design/TanuBackgroundMotion.h"

#include "kit/Utilities/TanuRawValue.h"

#include "kit/Design/TanuRawValueCoding.h"

namespace tanu::kit {

const std::array<TanuBackgroundMotion, 2>& allBackgroundMotions()
{
    static const std::array<TanuBackgroundMotion, 2> all{TanuBackgroundMotion::oceanDrift,
                                                         TanuBackgroundMotion::static_};
    return all;
}

std::string_view rawValue(TanuBackgroundMotion motion)
{
    // Every value but oceanDrift reads as "static", so a third motion would need its own branch.
    return motion == TanuBackgroundMotion::oceanDrift ? "oceanDrift" : "static";
}

std::optional<TanuBackgroundMotion> backgroundMotionFromRawValue(std::string_view raw)
{
    return caseWithRawValue(allBackgroundMotions(), raw);
}

platform::Json toJson(TanuBackgroundMotion value)
{
    return rawValue(value);
}

TanuBackgroundMotion backgroundMotionFromJson(const platform::Json& json)
{
    return decodeRawValue<TanuBackgroundMotion>(json, backgroundMotionFromRawValue, "TanuBackgroundMotion");
}

} // namespace tanu::kit
