/*
 * Converts bump kinds to their stored names and back; a new kind needs a branch in the switch and
 * an entry in allTanuVersionBumpKinds, which the reverse lookup works from.
 */
#include "kit/Utilities/TanuVersionBumpKind.h"

#include "kit/Utilities/TanuRawValue.h"

namespace tanu::kit {

std::string_view rawValue(TanuVersionBumpKind kind)
{
    switch (kind) {
    case TanuVersionBumpKind::build:
        return "build";
    case TanuVersionBumpKind::patch:
        return "patch";
    case TanuVersionBumpKind::minor:
        return "minor";
    case TanuVersionBumpKind::major:
        return "major";
    }
    // Reached only by a value outside the enum.
    return "patch";
}

std::optional<TanuVersionBumpKind> tanuVersionBumpKindFromRawValue(std::string_view text)
{
    return caseWithRawValue(allTanuVersionBumpKinds, text);
}

} // namespace tanu::kit
