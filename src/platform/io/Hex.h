#pragma once

// Bytes written as hexadecimal digits, as protocols and file formats write
// them (percent-encoding, identifiers, digests, escapes): ASCII alone, in
// any locale.

#include <string>

namespace tanu::platform {

// The value of a hexadecimal digit (0-9, a-f, A-F); -1 for any other character.
constexpr int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The byte two hexadecimal digits write, the high one first; -1 unless both are digits.
constexpr int hexByteValue(char high, char low)
{
    const int h = hexDigitValue(high), l = hexDigitValue(low);
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

enum class HexLetters { lower, upper };

// Appends the two hexadecimal digits of `byte`, the high one first.
inline void appendHexByte(std::string& out, unsigned char byte, HexLetters letters)
{
    const char* digits = letters == HexLetters::upper ? "0123456789ABCDEF" : "0123456789abcdef";
    out.push_back(digits[byte >> 4]);
    out.push_back(digits[byte & 0x0F]);
}

} // namespace tanu::platform
