/*
 * Picks a fixed sentence for users from the kind of the failure, without the host or the
 * transport's detail; only the kind other falls back to the full message.
 */
#include "platform/http/HttpError.h"

namespace tanu::platform {

std::string HttpError::summary() const
{
    switch (kind_) {
    case HttpErrorKind::timedOut:
        return "The request timed out.";
    case HttpErrorKind::cannotResolveHost:
        return "A server with the specified hostname could not be found.";
    case HttpErrorKind::cannotConnect:
        return "Could not connect to the server.";
    case HttpErrorKind::cancelled:
        return "cancelled";
    case HttpErrorKind::tooLarge:
        return "The server's answer is too large.";
    case HttpErrorKind::connectionLost:
        return "The network connection was lost.";
    case HttpErrorKind::notHttp:
        return "The server's answer is not HTTP.";
    case HttpErrorKind::invalidUrl:
        return "unsupported URL";
    // Leaves the switch for what(), as no fixed sentence fits.
    case HttpErrorKind::other:
        break;
    }
    return what();
}

} // namespace tanu::platform
