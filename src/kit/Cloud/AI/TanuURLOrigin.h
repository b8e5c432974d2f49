#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tanu::kit {

// The origin (scheme, host, port) of an absolute http or https address, the
// unit that decides where a credential may be sent.
struct TanuURLOrigin {
    std::string scheme; // "http" or "https", lower case
    std::string host;   // lower case; IPv6 literals without brackets
    int port = 0;       // the explicit port, else 80 or 443

    // Nothing for text that is not an absolute http(s) address with a host,
    // or that holds white space or control characters.
    static std::optional<TanuURLOrigin> parse(std::string_view url);

    bool isHTTPS() const { return scheme == "https"; }
    // 127.0.0.0/8, ::1 and "localhost".
    bool isLoopback() const;

    friend bool operator==(const TanuURLOrigin&, const TanuURLOrigin&) = default;
};

} // namespace tanu::kit
