/*
 * Turns an execution style into its raw text and back. A new style needs both a case in the switch
 * and an entry in the list searched by executionStyleFromRawValue.
 */
#include "kit/System/Suite/TanuSuiteCommandExecutionStyle.h"

#include "kit/Utilities/TanuRawValue.h"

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
    // Reached only with a value that is none of the enumerators, such as one made by a cast.
    return "";
}

std::optional<TanuSuiteCommandExecutionStyle> executionStyleFromRawValue(std::string_view raw)
{
    return caseWithRawValue(std::array{TanuSuiteCommandExecutionStyle::headlessFeature,
                                       TanuSuiteCommandExecutionStyle::overlayOrMiniUI,
                                       TanuSuiteCommandExecutionStyle::openUI},
                            raw);
}

} // namespace tanu::kit
