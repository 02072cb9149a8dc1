/*
 * Decides by a file lock which process is the first, and carries short messages to it over a Unix
 * socket. ClaimInstance must come first: it sets the path NotifyFirstInstance connects to, and
 * only a lock holder goes on to bind there. The lock's descriptor stays open until destruction,
 * because closing it gives the claim up.
 */
#include "platform/SingleInstance.h"

#include "platform/ShellFolders.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {

namespace {
    // How long the first instance waits for a connected peer's bytes.
    constexpr int ReadTimeoutMs = 200;

    // Linux gives sun_path 108 bytes, so 107 characters and their terminator fit; a longer path is
    // refused, since a cut one would name another file.
    bool MakeAddress(std::string const& path, sockaddr_un& address)
    {
        std::memset(&address, 0, sizeof address);
        address.sun_family = AF_UNIX;
        if (path.empty() || path.size() >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        return true;
    }
}

SingleInstance::~SingleInstance()
{
    // The socket file goes while the lock is still held; afterwards a new first instance could
    // already have bound its own there.
    StopListening();
    if (m_LockFile >= 0)
        close(m_LockFile);
}

SingleInstance::Claim SingleInstance::ClaimInstance(std::string const& folder, std::string const& name)
{
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    // Set before any return, as a process told AlreadyRunning needs it to notify.
    m_SocketPath = base + name + ".socket";
    if (!MakePrivateFolders(base.empty() ? std::string(".") : base.substr(0, base.size() - 1)))
        return Claim::First;
    m_LockFile = open((base + name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_LockFile < 0)
        return Claim::First;
    // The kernel drops the lock when its holder ends, even in a crash, so a leftover lock file
    // blocks nobody.
    if (flock(m_LockFile, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return Claim::AlreadyRunning;
        return Claim::First;
    }

    // We hold the lock, so a socket file left behind is from a run that ended.
    sockaddr_un address;
    if (!MakeAddress(m_SocketPath, address))
        return Claim::First;
    unlink(m_SocketPath.c_str());
    m_ListenSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_ListenSocket < 0)
        return Claim::First;
    // The mode is set before listen, so no connection is taken under a wider one.
    if (bind(m_ListenSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || chmod(m_SocketPath.c_str(), 0600) != 0 || listen(m_ListenSocket, 4) != 0)
        StopListening();
    return Claim::First;
}

bool SingleInstance::NotifyFirstInstance(std::string const& message)
{
    sockaddr_un address;
    if (!MakeAddress(m_SocketPath, address))
        return false;
    int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0)
        return false;
    // MSG_NOSIGNAL turns a vanished receiver into a failed send instead of a SIGPIPE.
    bool sent = connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && send(connection, message.data(), message.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(message.size());
    close(connection);
    return sent;
}

bool SingleInstance::ReceiveNotification(std::string& message)
{
    message.clear();
    while (m_ListenSocket >= 0) {
        // Asked every pass of the main loop, and almost never answered: a poll
        // costs the kernel far less than an accept that finds no peer (which
        // makes and drops a socket each time).
        pollfd listening{ m_ListenSocket, POLLIN, 0 };
        if (poll(&listening, 1, 0) <= 0)
            return false;
        int connection = accept4(m_ListenSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return false;
        ucred peer{};
        socklen_t length = sizeof peer;
        bool sameUser = getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == geteuid();
        std::string received;
        char buffer[64];
        pollfd waiting{ connection, POLLIN, 0 };
        // A stream has no message ends: reading stops when the peer closes, stays silent for 200
        // ms or has sent 256 bytes. With 64-byte reads received can reach 255 + 64 = 319, hence
        // the cut below.
        while (sameUser && received.size() < MaxMessageLength && poll(&waiting, 1, ReadTimeoutMs) > 0) {
            ssize_t count = recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0)
                break;
            received.append(buffer, static_cast<size_t>(count));
        }
        close(connection);
        if (sameUser && !received.empty()) {
            message = received.substr(0, MaxMessageLength);
            return true;
        }
    }
    return false;
}

void SingleInstance::StopListening()
{
    if (m_ListenSocket < 0)
        return;
    close(m_ListenSocket);
    m_ListenSocket = -1;
    unlink(m_SocketPath.c_str());
}

}
