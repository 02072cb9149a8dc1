/*
 * Opens a TCP stream, plain or through OpenSSL, and moves bytes over it while keeping an eye on a
 * stop flag and a deadline. Connect resolves the name on a detached thread, tries the addresses in
 * turn with ConnectTo and, when asked, runs Handshake on the socket that answered. Send and
 * Receive try the operation first and go to Wait only when it would block. Whether m_Tls is set
 * decides if bytes pass through the TLS session or straight through the socket, so Connect has to
 * succeed before either is called.
 */
#include "platform/NetConnection.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {

namespace {

    // A raised stop flag wakes neither poll nor the lookup's condition variable, so both sleep at
    // most this long before looking at it again.
    constexpr int WaitSliceMilliseconds = 100;

    // Guards the path below, which Handshake may read on one thread while another sets it.
    std::mutex gCertificateMutex;
    std::string gExtraCertificateFile;

    // The steady clock keeps deadlines in place when the system's time of day is changed.
    int64_t NowMilliseconds()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    // The answer of a host-name lookup, shared with the thread that makes it: the
    // thread keeps it alive when the connection has stopped waiting.
    struct Lookup {
        std::mutex m_Mutex;
        std::condition_variable m_Done;
        bool m_Finished = false;
        // Runs parallel to m_Lengths: the length at an index belongs to the address at the same
        // index.
        std::vector<sockaddr_storage> m_Addresses;
        std::vector<socklen_t> m_Lengths;
    };

    // Takes its arguments by value because it may outlive the Connect call that started it. The
    // lock is taken only after getaddrinfo, which can block for long and cannot be cancelled;
    // holding it there would keep Connect from checking its stop flag. A failed lookup still sets
    // m_Finished and leaves the list empty, which Connect reports as HostNotFound.
    void ResolveHost(std::shared_ptr<Lookup> lookup, std::string host, uint16_t port)
    {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        // Without a socket type the same address would come back once for each type the system
        // knows.
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_protocol = IPPROTO_TCP;
        addrinfo* answer = nullptr;
        std::string service = std::to_string(port);
        int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &answer);
        std::lock_guard<std::mutex> lock(lookup->m_Mutex);
        if (error == 0) {
            for (addrinfo* entry = answer; entry; entry = entry->ai_next) {
                if (entry->ai_addrlen > sizeof(sockaddr_storage))
                    continue;
                sockaddr_storage address{};
                std::memcpy(&address, entry->ai_addr, entry->ai_addrlen);
                lookup->m_Addresses.push_back(address);
                lookup->m_Lengths.push_back(entry->ai_addrlen);
            }
            freeaddrinfo(answer);
        }
        lookup->m_Finished = true;
        lookup->m_Done.notify_all();
    }

    // TLS reads and writes through send and recv so that a closed peer never raises
    // SIGPIPE (OpenSSL's own socket layer writes with write).
    int BioWrite(BIO* bio, char const* bytes, int count)
    {
        // A retry flag left from an earlier call would make a real failure look like a socket that
        // is merely not ready.
        BIO_clear_retry_flags(bio);
        ssize_t sent = send(static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(bio))), bytes,
            static_cast<size_t>(count), MSG_NOSIGNAL);
        // The retry flag is what makes SSL_get_error answer with a wish to write, which the
        // callers turn into a Wait, instead of an error.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            BIO_set_retry_write(bio);
        return static_cast<int>(sent);
    }

    // The counterpart of BioWrite; a 0 from recv is passed on, so OpenSSL sees the end of the
    // stream.
    int BioRead(BIO* bio, char* bytes, int count)
    {
        BIO_clear_retry_flags(bio);
        ssize_t received = recv(
            static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(bio))), bytes, static_cast<size_t>(count), 0);
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            BIO_set_retry_read(bio);
        return static_cast<int>(received);
    }

    // OpenSSL flushes the BIO during the handshake and takes 0 for a failure, so a flush must
    // answer 1 although nothing is buffered here.
    long BioControl(BIO*, int command, long, void*)
    {
        return command == BIO_CTRL_FLUSH ? 1 : 0;
    }

    // Made once, on first use, and kept for the life of the process: each creation takes another
    // of OpenSSL's limited type numbers. No destroy callback is set, so freeing a BIO does not
    // close the socket.
    BIO_METHOD* SocketBioMethod()
    {
        static BIO_METHOD* method = [] {
            BIO_METHOD* created = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "floeward socket");
            BIO_meth_set_write(created, BioWrite);
            BIO_meth_set_read(created, BioRead);
            BIO_meth_set_ctrl(created, BioControl);
            return created;
        }();
        return method;
    }

}

// Handshake reads the path when it builds its context, so a connection already made keeps the
// certificates it started with.
void SetExtraCertificateFile(std::string const& path)
{
    std::lock_guard<std::mutex> lock(gCertificateMutex);
    gExtraCertificateFile = path;
}

// Owns the OpenSSL objects of one connection. Either pointer may be null, because Handshake can
// give up between making the two.
struct NetConnection::Tls {
    SSL_CTX* m_Context = nullptr;
    SSL* m_Session = nullptr;
    ~Tls()
    {
        if (m_Session)
            SSL_free(m_Session);
        if (m_Context)
            SSL_CTX_free(m_Context);
    }
};

// The flag is kept by reference and must outlive the connection.
NetConnection::NetConnection(std::atomic<bool> const& stop, NetTimeLimits limits)
    : m_Stop(stop)
    , m_Limits(limits)
{
}

// The session goes first because its BIO still refers to the socket by number; the socket itself
// is closed here.
NetConnection::~NetConnection()
{
    m_Tls.reset();
    if (m_Socket >= 0)
        close(m_Socket);
}

int64_t NetConnection::IdleDeadline() const
{
    return NowMilliseconds() + m_Limits.m_IdleMilliseconds;
}

// Polls in slices: with 250 ms left it sleeps up to 100, 100 and then 50 ms. The flag is looked at
// before the time, so a stop wins over a deadline that has passed as well. An empty slice or an
// interrupting signal just goes round again.
NetResult NetConnection::Wait(short events, int64_t deadline)
{
    for (;;) {
        if (m_Stop.load())
            return NetResult::Stopped;
        int64_t left = deadline - NowMilliseconds();
        if (left <= 0)
            return NetResult::TimedOut;
        pollfd entry{ m_Socket, events, 0 };
        int ready = poll(&entry, 1, static_cast<int>(std::min<int64_t>(left, WaitSliceMilliseconds)));
        if (ready < 0 && errno != EINTR)
            return NetResult::SocketFailed;
        if (ready <= 0)
            continue;
        // A hang-up still lets a reader see the end of the stream.
        if ((entry.revents & (POLLERR | POLLNVAL)) && !(entry.revents & events))
            return NetResult::SocketFailed;
        return NetResult::Ok;
    }
}

NetResult NetConnection::Connect(std::string const& host, uint16_t port, bool secure)
{
    // One deadline covers the lookup, every address tried and the handshake: with 10000 ms allowed
    // and 2000 spent on the lookup, 8000 remain for all the rest.
    int64_t deadline = NowMilliseconds() + m_Limits.m_ConnectMilliseconds;
    auto lookup = std::make_shared<Lookup>();
    std::thread(ResolveHost, lookup, host, port).detach();
    std::vector<sockaddr_storage> addresses;
    std::vector<socklen_t> lengths;
    {
        std::unique_lock<std::mutex> lock(lookup->m_Mutex);
        while (!lookup->m_Finished) {
            if (m_Stop.load())
                return NetResult::Stopped;
            if (NowMilliseconds() >= deadline)
                return NetResult::TimedOut;
            lookup->m_Done.wait_for(lock, std::chrono::milliseconds(WaitSliceMilliseconds));
        }
        // Copied under the lock, so the attempts below no longer touch what the thread shares.
        addresses = lookup->m_Addresses;
        lengths = lookup->m_Lengths;
    }
    if (addresses.empty())
        return NetResult::HostNotFound;

    NetResult result = NetResult::ConnectFailed;
    // Only ConnectFailed moves on to the next address; a stop, a timeout or a failure to make a
    // socket would meet the next one too.
    for (size_t i = 0; i < addresses.size(); ++i) {
        result = ConnectTo(&addresses[i], lengths[i], deadline);
        if (result == NetResult::Ok || result == NetResult::Stopped || result == NetResult::TimedOut
            || result == NetResult::SocketFailed)
            break;
    }
    if (result != NetResult::Ok)
        return result;
    return secure ? Handshake(host, deadline) : NetResult::Ok;
}

NetResult NetConnection::ConnectTo(void const* address, uint32_t length, int64_t deadline)
{
    // Closes the socket of the address tried before.
    if (m_Socket >= 0)
        close(m_Socket);
    auto const* socketAddress = static_cast<sockaddr const*>(address);
    m_Socket = socket(socketAddress->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (m_Socket < 0)
        return NetResult::SocketFailed;
    if (connect(m_Socket, socketAddress, length) == 0)
        return NetResult::Ok;
    if (errno != EINPROGRESS)
        return NetResult::ConnectFailed;
    NetResult waited = Wait(POLLOUT, deadline);
    // Turned into ConnectFailed so that Connect goes on to the next address; SocketFailed would
    // end its loop.
    if (waited == NetResult::SocketFailed)
        return NetResult::ConnectFailed;
    if (waited != NetResult::Ok)
        return waited;
    // A refused connection makes the socket writable as well, so Ok from Wait does not yet mean
    // connected; SO_ERROR holds the outcome.
    int error = 0;
    socklen_t errorLength = sizeof(error);
    if (getsockopt(m_Socket, SOL_SOCKET, SO_ERROR, &error, &errorLength) != 0 || error != 0)
        return NetResult::ConnectFailed;
    return NetResult::Ok;
}

NetResult NetConnection::Handshake(std::string const& host, int64_t deadline)
{
    m_Tls = std::make_unique<Tls>();
    m_Tls->m_Context = SSL_CTX_new(TLS_client_method());
    if (!m_Tls->m_Context)
        return NetResult::ConnectFailed;
    SSL_CTX_set_min_proto_version(m_Tls->m_Context, TLS1_2_VERSION);
    // With peer verification on, a certificate that does not pass makes SSL_connect itself fail.
    SSL_CTX_set_verify(m_Tls->m_Context, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_default_verify_paths(m_Tls->m_Context);
    {
        std::lock_guard<std::mutex> lock(gCertificateMutex);
        if (!gExtraCertificateFile.empty())
            SSL_CTX_load_verify_locations(m_Tls->m_Context, gExtraCertificateFile.c_str(), nullptr);
    }
    m_Tls->m_Session = SSL_new(m_Tls->m_Context);
    if (!m_Tls->m_Session)
        return NetResult::ConnectFailed;
    BIO* bio = BIO_new(SocketBioMethod());
    // The descriptor's number travels in the BIO's data pointer, where BioRead and BioWrite take
    // it out again.
    BIO_set_data(bio, reinterpret_cast<void*>(static_cast<intptr_t>(m_Socket)));
    // OpenSSL refuses to read or write through a BIO that is not marked as initialised.
    BIO_set_init(bio, 1);
    // The session takes over the BIO, used for both directions, and SSL_free releases it.
    SSL_set_bio(m_Tls->m_Session, bio, bio);

    // The certificate must name the host: a literal address as an address, a
    // name as a name (also sent as the server name).
    in6_addr literal{};
    if (inet_pton(AF_INET, host.c_str(), &literal) == 1 || inet_pton(AF_INET6, host.c_str(), &literal) == 1) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_Tls->m_Session), host.c_str());
    } else {
        SSL_set_tlsext_host_name(m_Tls->m_Session, host.c_str());
        SSL_set1_host(m_Tls->m_Session, host.c_str());
    }

    for (;;) {
        // SSL_get_error also looks at the thread's error queue, where an old entry would turn a
        // mere wait into a failure.
        ERR_clear_error();
        int done = SSL_connect(m_Tls->m_Session);
        if (done == 1)
            return NetResult::Ok;
        int error = SSL_get_error(m_Tls->m_Session, done);
        short events = error == SSL_ERROR_WANT_READ ? POLLIN : error == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
        if (events == 0) {
            // The verify result tells a rejected certificate from any other way the handshake can
            // break off.
            if (SSL_get_verify_result(m_Tls->m_Session) != X509_V_OK)
                return NetResult::CertificateFailed;
            return NetResult::ConnectFailed;
        }
        NetResult waited = Wait(events, deadline);
        if (waited != NetResult::Ok)
            return waited;
    }
}

// The idle deadline starts anew after each piece that goes out, so a long text may take any time
// as long as it moves. After a failure the text still holds whatever no call has reported as sent.
NetResult NetConnection::Send(std::string& text)
{
    int64_t deadline = IdleDeadline();
    while (!text.empty()) {
        if (m_Stop.load())
            return NetResult::Stopped;
        ssize_t sent;
        if (m_Tls) {
            ERR_clear_error();
            // SSL_write counts in int, so one call gets at most 1 MiB; a text of 3 MiB takes at
            // least three. After a wait the text is unchanged, so the call is repeated with the
            // same bytes, as OpenSSL requires.
            int count
                = SSL_write(m_Tls->m_Session, text.data(), static_cast<int>(std::min<size_t>(text.size(), 1 << 20)));
            if (count <= 0) {
                int error = SSL_get_error(m_Tls->m_Session, count);
                if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
                    return NetResult::SendFailed;
                // TLS may have to read a record before it can go on writing, so the wait follows
                // what the session asks for.
                NetResult waited = Wait(error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline);
                if (waited != NetResult::Ok)
                    return waited == NetResult::SocketFailed ? NetResult::SendFailed : waited;
                continue;
            }
            sent = count;
        } else {
            sent = send(m_Socket, text.data(), text.size(), MSG_NOSIGNAL);
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                NetResult waited = Wait(POLLOUT, deadline);
                if (waited != NetResult::Ok)
                    return waited == NetResult::SocketFailed ? NetResult::SendFailed : waited;
                continue;
            }
            if (sent <= 0)
                return NetResult::SendFailed;
        }
        text.erase(0, static_cast<size_t>(sent));
        deadline = IdleDeadline();
    }
    return NetResult::Ok;
}

// Returns with the first bytes that come, which may be fewer than capacity. The capacity must be
// above zero, since a plain recv of no bytes returns 0, which reads as Closed here.
NetResult NetConnection::Receive(char* bytes, size_t capacity, size_t& received)
{
    received = 0;
    int64_t deadline = IdleDeadline();
    for (;;) {
        if (m_Stop.load())
            return NetResult::Stopped;
        if (m_Tls) {
            ERR_clear_error();
            // Tried before any poll: the session may already hold decrypted bytes, for which the
            // socket would not become readable.
            int count = SSL_read(m_Tls->m_Session, bytes, static_cast<int>(std::min<size_t>(capacity, 1 << 20)));
            if (count > 0) {
                received = static_cast<size_t>(count);
                return NetResult::Ok;
            }
            int error = SSL_get_error(m_Tls->m_Session, count);
            // Only the peer's close_notify gives this code; a socket that just ends comes out as
            // another error, and so as CutShort.
            if (error == SSL_ERROR_ZERO_RETURN)
                return NetResult::Closed;
            if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
                return NetResult::CutShort;
            NetResult waited = Wait(error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline);
            if (waited != NetResult::Ok)
                return waited;
            continue;
        }
        ssize_t count = recv(m_Socket, bytes, capacity, 0);
        if (count > 0) {
            received = static_cast<size_t>(count);
            return NetResult::Ok;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            NetResult waited = Wait(POLLIN, deadline);
            if (waited != NetResult::Ok)
                return waited;
            continue;
        }
        return count == 0 ? NetResult::Closed : NetResult::CutShort;
    }
}

}
