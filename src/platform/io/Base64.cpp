/*
 * Converts between bytes and Base64 text, three bytes to four characters; decoding gathers six
 * bits per character and gives nothing for malformed text.
 */
#include "platform/io/Base64.h"

namespace tanu::platform {

namespace {
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
} // namespace

std::string base64Encode(const void* data, std::size_t n)
{
    auto b = static_cast<const unsigned char*>(data);
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((n + 2) / 3 * 4);
    for (std::size_t i = 0; i < n; i += 3) {
        // Missing bytes of the last group count as zero bits: the single byte 0x4D gives indexes
        // 19 and 16, hence "TQ==".
        unsigned v = static_cast<unsigned>(b[i]) << 16;
        if (i + 1 < n)
            v |= static_cast<unsigned>(b[i + 1]) << 8;
        if (i + 2 < n)
            v |= b[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back(i + 2 < n ? kAlphabet[v & 63] : '=');
    }
    return out;
}

std::optional<Bytes> base64Decode(std::string_view text)
{
    while (!text.empty() && text.back() == '=')
        text.remove_suffix(1);
    // One leftover character carries 6 bits, too few for a byte.
    if (text.size() % 4 == 1)
        return std::nullopt;
    Bytes out;
    out.reserve(text.size() * 3 / 4);
    unsigned acc = 0;
    int bits = 0;
    for (char c : text) {
        int v = valueOf(c);
        if (v < 0)
            return std::nullopt;
        // Old bits shift out at the top of the unsigned value; the 0xFF mask below picks just the
        // newest complete byte.
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

} // namespace tanu::platform
