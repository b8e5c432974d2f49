/*
 * Splits addresses with libcurl's URL parser and handles percent-encoding and query strings by
 * hand. Url::parse copies the parts out of a curl handle into a plain struct, whose checks then
 * work on the lower-cased scheme and host. hostOf and isWebAddress ask curl directly, with
 * stricter flags on the scheme. parseQueryItems and buildQuery rest on percentDecode and
 * percentEncode.
 */
#include "platform/url/Url.h"

#include "platform/io/Hex.h"
#include "platform/unicode/Unicode.h"

#include <curl/curl.h>
#include <memory>

namespace tanu::platform {

namespace {

struct UrlHandleDeleter {
    void operator()(CURLU* h) const { curl_url_cleanup(h); }
};

using UrlHandle = std::unique_ptr<CURLU, UrlHandleDeleter>;

// curl's reading of an address; none when curl refuses it.
UrlHandle curlParse(std::string_view text, unsigned flags)
{
    UrlHandle h(curl_url());
    // curl needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    if (!h || curl_url_set(h.get(), CURLUPART_URL, copy.c_str(), flags) != CURLUE_OK)
        return nullptr;
    return h;
}

std::optional<std::string> part(CURLU* h, CURLUPart which, unsigned flags = 0)
{
    // curl allocates the value, so it is copied and then released with curl_free. A missing part
    // and a failed read both give none.
    char* value = nullptr;
    if (curl_url_get(h, which, &value, flags) != CURLUE_OK || !value)
        return std::nullopt;
    std::string out(value);
    curl_free(value);
    return out;
}

} // namespace

std::optional<Url> Url::parse(std::string_view text)
{
    // Spaces, control characters and non-ASCII bytes are refused before curl sees them; callers
    // must have encoded them already.
    for (unsigned char c : text)
        if (c <= 0x20 || c >= 0x7f)
            return std::nullopt;
    // The flag admits schemes curl cannot transfer, such as an application's own, so a parsed Url
    // need not be a web address.
    auto h = curlParse(text, CURLU_NON_SUPPORT_SCHEME);
    if (!h)
        return std::nullopt;
    Url url;
    auto scheme = part(h.get(), CURLUPART_SCHEME);
    auto host = part(h.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty())
        return std::nullopt;
    url.scheme = unicode::asciiLowercased(*scheme);
    url.host = unicode::asciiLowercased(*host);
    // Set only when the address names a port, as curl is not asked for the scheme's default. curl
    // has checked the number, so stoi gets plain digits in range.
    if (auto port = part(h.get(), CURLUPART_PORT))
        url.port = std::stoi(*port);
    url.path = part(h.get(), CURLUPART_PATH).value_or("/");
    url.query = part(h.get(), CURLUPART_QUERY);
    return url;
}

std::string hostOf(std::string_view url)
{
    auto h = curlParse(url, 0);
    std::string host = h ? part(h.get(), CURLUPART_HOST).value_or("") : "";
    // "[::1]" becomes "::1". Url::parse keeps the brackets, which is why isLoopbackHost knows both
    // forms.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    return host;
}

bool isWebAddress(std::string_view url)
{
    auto h = curlParse(url, 0);
    if (!h)
        return false;
    const auto scheme = unicode::asciiLowercased(part(h.get(), CURLUPART_SCHEME).value_or(""));
    const auto host = part(h.get(), CURLUPART_HOST);
    // curl also accepts other schemes it can transfer, such as ftp, so the scheme is checked here.
    return (scheme == "http" || scheme == "https") && host && !host->empty();
}

bool Url::isLoopbackHost() const
{
    if (host == "localhost" || host == "[::1]" || host == "::1")
        return true;
    if (host.rfind("127.", 0) != 0)
        return false;
    int dots = 0;
    // The letters must be refused as well as the dots counted: "127.0.0.example" is a name, yet
    // has three dots.
    for (char c : host) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 3;
}

bool Url::isSecureOrLoopback() const
{
    return scheme == "https" || (scheme == "http" && isLoopbackHost());
}

std::string percentEncode(std::string_view text, std::string_view keep)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        // Bytes from 0x80 up are encoded whatever keep holds: "é" becomes "%C3%A9". "%" is encoded
        // too unless kept, so encoding twice turns "%" into "%2525".
        if (unreserved || (c < 0x80 && keep.find(static_cast<char>(c)) != std::string_view::npos)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            appendHexByte(out, c, HexLetters::upper);
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Two more characters must follow: "%4" fails with 2 >= 2, while "%41" passes.
        if (i + 2 >= text.size())
            return std::nullopt;
        int byte = hexByteValue(text[i + 1], text[i + 2]);
        if (byte < 0)
            return std::nullopt;
        out.push_back(static_cast<char>(byte));
        // The loop's own step passes the third character of the escape.
        i += 2;
    }
    return out;
}

std::optional<std::vector<QueryItem>> parseQueryItems(std::string_view query)
{
    std::vector<QueryItem> items;
    std::size_t start = 0;
    // After the last item start is size + 1, which ends the loop. A trailing "&" gives one more
    // round with an empty item, which is skipped.
    while (start <= query.size()) {
        auto end = query.find('&', start);
        if (end == std::string_view::npos)
            end = query.size();
        auto item = query.substr(start, end - start);
        if (!item.empty()) {
            auto eq = item.find('=');
            // Decoding comes after splitting, so an encoded "&" or "=" stays part of its name or
            // value. Without "=", eq is npos and the whole item is the name.
            auto name = percentDecode(item.substr(0, eq));
            if (!name)
                return std::nullopt;
            std::optional<std::string> value;
            // "a" has no value and "a=" an empty one; "a=b=c" has the value "b=c". One malformed
            // escape rejects the whole query.
            if (eq != std::string_view::npos) {
                value = percentDecode(item.substr(eq + 1));
                if (!value)
                    return std::nullopt;
            }
            items.emplace_back(std::move(*name), std::move(value));
        }
        start = end + 1;
    }
    return items;
}

std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& items)
{
    std::string out;
    for (const auto& [name, value] : items) {
        if (!out.empty())
            out.push_back('&');
        // The kept characters leave out "&", "=", "+", "#" and "%", which could be misread in a
        // query: the pair "a&b", "1+1" becomes "a%26b=1%2B1".
        out += percentEncode(name, "/:@!$'()*,;?");
        out.push_back('=');
        out += percentEncode(value, "/:@!$'()*,;?");
    }
    return out;
}

} // namespace tanu::platform
