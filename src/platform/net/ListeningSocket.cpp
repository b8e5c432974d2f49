/*
 * Finds the user id behind a listening TCP socket by scanning the text of /proc/net/tcp row by
 * row. The overload that takes only a port reads the whole file and passes its text to the parsing
 * overload, which works on text alone and so needs no real socket.
 */
#include "platform/net/ListeningSocket.h"

#include <fstream>
#include <sstream>
#include <string>

namespace tanu::platform::net {

std::optional<uid_t> loopbackListenerOwner(int port, std::string_view procNetTcp)
{
    // "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid ..."
    std::istringstream lines{std::string(procNetTcp)};
    std::string line;
    std::getline(lines, line); // header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid;
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid))
            continue;
        if (state != "0A") // LISTEN
            continue;
        auto colon = local.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string address = local.substr(0, colon);
        // The port is written in hexadecimal: a local field of 0100007F:1F90 gives 8080.
        unsigned long localPort = std::stoul(local.substr(colon + 1), nullptr, 16);
        // 127.0.0.1 in the kernel's byte order, or the wildcard address.
        if (static_cast<int>(localPort) != port || (address != "0100007F" && address != "00000000"))
            continue;
        return static_cast<uid_t>(std::stoul(uid));
    }
    return std::nullopt;
}

std::optional<uid_t> loopbackListenerOwner(int port)
{
    std::ifstream file("/proc/net/tcp");
    std::stringstream text;
    // A file that cannot be opened leaves the text empty, and the result is then none.
    text << file.rdbuf();
    return loopbackListenerOwner(port, text.str());
}

} // namespace tanu::platform::net
