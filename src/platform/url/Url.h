#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tanu::platform {

// An absolute address split into its parts (scheme and host in lower case,
// the rest as written).
struct Url {
    std::string scheme;
    std::string host;
    std::optional<int> port;
    std::string path;
    std::optional<std::string> query;

    // An absolute address with a scheme and a host; none for anything else.
    static std::optional<Url> parse(std::string_view text);

    // 127.0.0.0/8, ::1 or "localhost".
    bool isLoopbackHost() const;
    // https anywhere, or http to a loopback host: where a secret may travel.
    bool isSecureOrLoopback() const;
    // http or https.
    bool isWeb() const { return scheme == "http" || scheme == "https"; }
};

// The host of an address as the transfer reads it, as written
// ("API.example.org"; an IPv6 address without its brackets); empty when
// there is none.
std::string hostOf(std::string_view url);
// An address the transfer takes: http or https (in any case) with a host.
bool isWebAddress(std::string_view url);

// Percent-encodes every byte except the unreserved characters (letters,
// digits, "-", ".", "_", "~") and those in `keep`.
std::string percentEncode(std::string_view text, std::string_view keep = {});
// Decodes %XX escapes ("+" stays "+"); none for a malformed escape.
std::optional<std::string> percentDecode(std::string_view text);

// name=value pairs of a query, decoded; an item without "=" has no value.
using QueryItem = std::pair<std::string, std::optional<std::string>>;
std::optional<std::vector<QueryItem>> parseQueryItems(std::string_view query);
// "a=b&c=d" with names and values percent-encoded for a query.
std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& items);

} // namespace tanu::platform
