/*
 * Maps execution styles to their text names and back, with each name spelled once because the
 * reverse lookup compares against rawValue.
 */
#include "kit/System/TanuSuiteCommandExecutionStyle.h"

namespace tanu::kit {

std::string_view rawValue(TanuSuiteCommandExecutionStyle style)
{
    switch (style) {
    case TanuSuiteCommandExecutionStyle::headlessFeature:
        return "headlessFeature";
    case TanuSuiteCommandExecutionStyle::overlayOrMiniUI:
        return "overlayOrMiniUI";
    case TanuSuiteCommandExecutionStyle::openUI:
        return "openUI";
    }
    return "";
}

std::optional<TanuSuiteCommandExecutionStyle> executionStyleFromRawValue(std::string_view raw)
{
    // A new style must be added to this list as well as to the switch, or its name will not be
    // recognised.
    for (auto style : {TanuSuiteCommandExecutionStyle::headlessFeature, TanuSuiteCommandExecutionStyle::overlayOrMiniUI,
                       TanuSuiteCommandExecutionStyle::openUI})
        if (raw == rawValue(style))
            return style;
    return std::nullopt;
}

} // namespace tanu::kit
