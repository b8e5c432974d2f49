/*
 * Decides whether a row stays visible: the category can reject it first, and only then is the
 * query compared with its texts.
 */
#include "TanuUnifiedModelRowItem.h"

#include "platform/unicode/Unicode.h"

namespace tanu::kit::ui {

namespace unicode = platform::unicode;

bool TanuUnifiedModelRowItem::matches(TanuAIModelFilterCategory category, std::string_view query) const
{
    switch (category) {
    case TanuAIModelFilterCategory::all:
        break;
    case TanuAIModelFilterCategory::tanuforge:
        if (!isTanuforgeManaged)
            return false;
        break;
    case TanuAIModelFilterCategory::cloud:
        if (isLocal)
            return false;
        break;
    case TanuAIModelFilterCategory::local:
        if (!isLocal)
            return false;
        break;
    case TanuAIModelFilterCategory::installed:
        if (!isInstalledLocally)
            return false;
        break;
    case TanuAIModelFilterCategory::reasoning:
        if (!supportsReasoning)
            return false;
        break;
    case TanuAIModelFilterCategory::vision:
        if (!supportsVision)
            return false;
        break;
    }
    const std::string needle = unicode::lowercased(unicode::trimmed(query));
    // A query of nothing but spaces is empty after trimming, so the category alone decides.
    if (needle.empty())
        return true;
    // Both sides are lower-cased, so case doesn't matter. The query is one unbroken substring:
    // "agent pro" finds "Tanuforge Agent Pro", while "pro agent" doesn't match that name.
    auto holds = [&](std::string_view text) { return unicode::lowercased(text).find(needle) != std::string::npos; };
    if (holds(displayName) || holds(apiModelId) || holds(vendor) || holds(providerId) || holds(summaryText))
        return true;
    for (const auto& tag : tags)
        if (holds(tag))
            return true;
    return false;
}

} // namespace tanu::kit::ui
