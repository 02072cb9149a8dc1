#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdint>
#include <string>

// The pieces the tests' small HTTP servers share: a listener on 127.0.0.1, a
// wait that gives up when the server quits, and the end of a request.
namespace Engine::Testing {

// A listening socket on 127.0.0.1 with a port of the system's choice.
inline int ListenOnLoopback(uint16_t& port)
{
    int const listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    listen(listener, 4);
    return listener;
}

// Waits until the socket can be read; false once quit is set.
inline bool WaitReadable(int socket, std::atomic<bool> const& quit)
{
    while (!quit) {
        pollfd entry{ socket, POLLIN, 0 };
        if (poll(&entry, 1, 10) > 0)
            return true;
    }
    return false;
}

// Whether the request has its header and as many body bytes as it announces.
inline bool IsRequestComplete(std::string const& request)
{
    size_t const end = request.find("\r\n\r\n");
    if (end == std::string::npos)
        return false;
    size_t length = 0;
    size_t const header = request.find("Content-Length: ");
    if (header != std::string::npos && header < end)
        length = std::stoul(request.substr(header + 16));
    return request.size() >= end + 4 + length;
}

}
