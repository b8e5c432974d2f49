#pragma once

#include <optional>
#include <string_view>
#include <sys/types.h>

// Who listens on a TCP port of this machine, from the kernel's socket tables.
namespace tanu::platform::net {

// The user id owning the socket that listens on 127.0.0.1 (or on every IPv4
// address) at `port`; none when nobody listens there.
std::optional<uid_t> loopbackListenerOwner(int port);

// The same, read from the text of /proc/net/tcp.
std::optional<uid_t> loopbackListenerOwner(int port, std::string_view procNetTcp);

} // namespace tanu::platform::net
