#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tanu::kit {

// The kind of one version step, stored as its case name.
enum class TanuVersionBumpKind { build, patch, minor, major };

inline constexpr std::array<TanuVersionBumpKind, 4> allTanuVersionBumpKinds{
    TanuVersionBumpKind::build, TanuVersionBumpKind::patch, TanuVersionBumpKind::minor, TanuVersionBumpKind::major};

std::string_view rawValue(TanuVersionBumpKind kind);
std::optional<TanuVersionBumpKind> tanuVersionBumpKindFromRawValue(std::string_view text);

} // namespace tanu::kit
