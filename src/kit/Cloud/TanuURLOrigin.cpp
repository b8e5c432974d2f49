/*
 * Reduces an http or https URL to scheme, host and port, and tells whether the host is the local
 * machine. parse() peels the text from the left: scheme, authority, user info, then host and port.
 * The first piece that breaks a rule gives nullopt, so a caller gets no half-filled origin.
 * isLoopback() compares plain strings, so it relies on parse() having lower-cased the host and
 * removed the brackets of an IPv6 address.
 */
#include "kit/Cloud/TanuURLOrigin.h"

#include <charconv>

namespace tanu::kit {

namespace {

std::string lowerASCII(std::string_view text)
{
    // Changes only A–Z; other bytes, including those of UTF-8 sequences, pass through whatever the
    // locale.
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool isIPv4Loopback(std::string_view host)
{
    // Four decimal parts, the first 127.
    int parts = 0;
    std::size_t start = 0;
    // The `<=` gives the empty part after a trailing dot its own pass: "127.0.0.1." reaches start
    // 10 with size 10 and is refused.
    while (start <= host.size()) {
        auto end = host.find('.', start);
        if (end == std::string_view::npos)
            end = host.size();
        auto part = host.substr(start, end - start);
        unsigned value = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || ec != std::errc() || ptr != part.data() + part.size() || value > 255)
            return false;
        if (parts == 0 && value != 127)
            return false;
        ++parts;
        start = end + 1;
        if (end == host.size())
            break;
    }
    return parts == 4;
}

} // namespace

std::optional<TanuURLOrigin> TanuURLOrigin::parse(std::string_view url)
{
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return std::nullopt;
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos)
        return std::nullopt;
    TanuURLOrigin origin;
    origin.scheme = lowerASCII(url.substr(0, schemeEnd));
    if (origin.scheme != "http" && origin.scheme != "https")
        return std::nullopt;
    auto rest = url.substr(schemeEnd + 3);
    auto authority = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    std::string_view host = authority, port;
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = authority.substr(1, close - 1);
        auto after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return std::nullopt;
            port = after.substr(1);
        }
    } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty())
        return std::nullopt;
    origin.host = lowerASCII(host);
    origin.port = origin.isHTTPS() ? 443 : 80;
    if (!port.empty()) {
        int value = 0;
        auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The whole text must be digits in 1–65535: "80x" leaves ptr short of the end, and "-1"
        // parses but falls below 1.
        if (ec != std::errc() || ptr != port.data() + port.size() || value < 1 || value > 65535)
            return std::nullopt;
        origin.port = value;
    }
    return origin;
}

bool TanuURLOrigin::isLoopback() const
{
    return host == "localhost" || host == "::1" || isIPv4Loopback(host);
}

} // namespace tanu::kit
