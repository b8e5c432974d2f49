/*
 * Reduces an address to scheme, host and port in one normal form, so that the member-wise
 * comparison tells whether two addresses share an origin.
 */
#include "kit/Cloud/AI/TanuURLOrigin.h"

#include "platform/url/Url.h"

namespace tanu::kit {

std::optional<TanuURLOrigin> TanuURLOrigin::parse(std::string_view url)
{
    auto parsed = platform::Url::parse(url);
    if (!parsed || !parsed->isWeb())
        return std::nullopt;
    TanuURLOrigin origin;
    origin.scheme = parsed->scheme;
    origin.host = parsed->host;
    // "[::1]" becomes "::1".
    if (origin.host.size() > 2 && origin.host.front() == '[' && origin.host.back() == ']')
        origin.host = origin.host.substr(1, origin.host.size() - 2);
    // With the default filled in, an https address without a port equals the same one with port
    // 443.
    origin.port = parsed->port.value_or(origin.isHTTPS() ? 443 : 80);
    return origin;
}

bool TanuURLOrigin::isLoopback() const
{
    platform::Url url;
    url.host = host;
    return url.isLoopbackHost();
}

} // namespace tanu::kit
