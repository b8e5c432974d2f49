#pragma once

#include "platform/json/Json.h"

#include <cstdint>
#include <functional>

namespace tanu::kit {

// A key with its modifiers, in the suite's stored form: the key's virtual key
// code of the suite's keyboard layout table (0 is A, 0x31 the space bar, 0x7A
// F1 …) and the modifier mask of command 0x100, shift 0x200, option 0x800 and
// control 0x1000.
struct TanuHotkeyDescriptor {
    std::uint32_t keyCode = 0;
    std::uint32_t carbonModifiers = 0;

    static constexpr std::uint32_t commandFlag = 0x100;
    static constexpr std::uint32_t shiftFlag = 0x200;
    static constexpr std::uint32_t optionFlag = 0x800;
    static constexpr std::uint32_t controlFlag = 0x1000;
    static constexpr std::uint32_t cmdShiftFlag = 0x300;
    static constexpr std::uint32_t cmdOptionFlag = 0x900;

    friend bool operator==(const TanuHotkeyDescriptor&, const TanuHotkeyDescriptor&) = default;

    // {"keyCode": …, "carbonModifiers": …}; decoding throws platform::JsonError
    // for a missing member or one that is not an unsigned 32-bit number.
    platform::Json toJson() const;
    static TanuHotkeyDescriptor fromJson(const platform::Json& json);
};

} // namespace tanu::kit

template <> struct std::hash<tanu::kit::TanuHotkeyDescriptor> {
    std::size_t operator()(const tanu::kit::TanuHotkeyDescriptor& d) const noexcept
    {
        return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(d.keyCode) << 32) | d.carbonModifiers);
    }
};
