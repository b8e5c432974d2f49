#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>

namespace tanu::kit {

// The case of `cases` (all cases of an enumeration, in order) whose raw value
// is exactly `raw`; none for any other text. A case's raw value is
// rawValue(value), or value.rawValue() for a case type of its own.
//
//   std::optional<TanuLogLevel> tanuLogLevelFromRawValue(std::string_view text)
//   {
//       return caseWithRawValue(allTanuLogLevels, text);
//   }
template <class Cases>
auto caseWithRawValue(const Cases& cases, std::string_view raw)
    -> std::optional<std::decay_t<decltype(*std::begin(cases))>>
{
    for (const auto& value : cases) {
        if constexpr (requires { value.rawValue(); }) {
            if (value.rawValue() == raw)
                return value;
        } else {
            if (rawValue(value) == raw)
                return value;
        }
    }
    return std::nullopt;
}

// The same for an enumeration whose raw values are listed by case number:
// the case at the index of `raw` in `names`.
template <class Enum, class Names> std::optional<Enum> caseWithRawValueIn(const Names& names, std::string_view raw)
{
    std::size_t index = 0;
    for (const auto& name : names) {
        if (name == raw)
            return static_cast<Enum>(index);
        ++index;
    }
    return std::nullopt;
}

} // namespace tanu::kit
