#include "kit/Utilities/TanuVersionBumpKind.h"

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
    return "patch";
}

std::optional<TanuVersionBumpKind> tanuVersionBumpKindFromRawValue(std::string_view text)
{
    for (TanuVersionBumpKind kind : allTanuVersionBumpKinds)
        if (rawValue(kind) == text)
            return kind;
    return std::nullopt;
}

} // namespace tanu::kit
