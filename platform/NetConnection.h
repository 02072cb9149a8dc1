#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

enum class NetResult {
    Ok,
    Closed, // the peer closed the connection in order (TLS: with its close_notify)
    CutShort, // a receive failed, or TLS ended without close_notify: what came may not be all
    Stopped, // the stop flag was raised
    SocketFailed,
    HostNotFound,
    ConnectFailed,
    SendFailed,
    TimedOut,
    CertificateFailed,
};

// How long a connection may take: to resolve and connect (the TLS handshake
// included), and without any progress once connected.
struct NetTimeLimits {
    int32_t m_ConnectMilliseconds = 10000;
    int32_t m_IdleMilliseconds = 30000;
};

// Trusts the certificates of one more file beside the system's store, for
// connections made from now on. The tests use it for a CA they make; an empty
// path trusts the system's store alone.
void SetExtraCertificateFile(std::string const& path);

// One TCP connection, plain or over TLS, on non-blocking sockets. Every wait is
// a poll of at most 100 ms after which the stop flag is looked at, so a raised
// flag ends any operation within that time. A host name is resolved on a thread
// of its own that is left behind when the connection gives up on it.
//
// TLS checks the peer's certificate against the trusted store and the host name,
// and speaks TLS 1.2 or newer; a certificate that fails is CertificateFailed,
// never a fall-back to plain text. Sending never raises SIGPIPE.
class NetConnection {
public:
    NetConnection(std::atomic<bool> const& stop, NetTimeLimits limits);
    ~NetConnection();
    NetConnection(NetConnection const&) = delete;
    NetConnection& operator=(NetConnection const&) = delete;

    NetResult Connect(std::string const& host, uint16_t port, bool secure);
    // Sends the text, removing what has been sent from its front.
    NetResult Send(std::string& text);
    // Waits for bytes and receives at most capacity of them; Closed when the
    // peer has closed the connection in order, CutShort when it ended otherwise
    // (an attacker may end a TLS stream early by closing the socket).
    NetResult Receive(char* bytes, size_t capacity, size_t& received);

private:
    struct Tls;

    // Waits until the socket is ready for the events or the deadline passes.
    NetResult Wait(short events, int64_t deadline);
    NetResult ConnectTo(void const* address, uint32_t length, int64_t deadline);
    NetResult Handshake(std::string const& host, int64_t deadline);
    int64_t IdleDeadline() const;

    std::atomic<bool> const& m_Stop;
    NetTimeLimits m_Limits;
    int m_Socket = -1;
    std::unique_ptr<Tls> m_Tls;
};

}
