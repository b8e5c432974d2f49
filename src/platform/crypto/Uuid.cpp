/*
 * Creates, parses and prints 16-byte identifiers. Random ones get their version and variant bits
 * set, while parsing checks only the layout and the digits.
 */
#include "platform/crypto/Uuid.h"

#include "platform/crypto/SecureRandom.h"
#include "platform/io/Hex.h"

namespace tanu::platform {

Uuid Uuid::random()
{
    std::array<std::uint8_t, 16> b{};
    SecureRandom::fill(b.data(), b.size());
    // The high half becomes 4 for the version: 0xAB turns into 0x4B.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
    // The top two bits become 10 for the variant: 0xFF turns into 0xBF.
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
    return Uuid(b);
}

std::optional<Uuid> Uuid::fromString(std::string_view text)
{
    if (text.size() != 36)
        return std::nullopt;
    std::array<std::uint8_t, 16> b{};
    std::size_t k = 0;
    for (std::size_t i = 0; i < 36;) {
        // An even number of digits lies between hyphens, so a pair never runs past its group; the
        // last one is at 34 and 35.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        int byte = hexByteValue(text[i], text[i + 1]);
        if (byte < 0)
            return std::nullopt;
        b[k++] = static_cast<std::uint8_t>(byte);
        i += 2;
    }
    return Uuid(b);
}

std::string Uuid::uuidString() const
{
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out.push_back('-');
        appendHexByte(out, bytes_[i], HexLetters::upper);
    }
    return out;
}

} // namespace tanu::platform
