#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

// A one-connection HTTP server on 127.0.0.1 with a port of the system's choice:
// it takes one request (up to the blank line, plus Content-Length bytes), keeps
// it, writes the scripted answer and closes. With a TLS context it speaks TLS.
// An answer of nullptr keeps the connection open without answering until the
// server is destroyed.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string answer, SSL_CTX* tls = nullptr, bool answerAtAll = true)
        : m_Answer(std::move(answer))
        , m_Tls(tls)
        , m_AnswerAtAll(answerAtAll)
    {
        m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        listen(m_Listener, 4);
        m_Thread = std::thread([this] { Serve(); });
    }

    ~LoopbackServer()
    {
        m_Quit = true;
        m_Thread.join();
        close(m_Listener);
    }

    uint16_t Port() const { return m_Port; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_Port); }
    std::string Request()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Request;
    }

private:
    bool WaitReadable(int socket)
    {
        while (!m_Quit) {
            pollfd entry{ socket, POLLIN, 0 };
            if (poll(&entry, 1, 20) > 0)
                return true;
        }
        return false;
    }

    void Serve()
    {
        if (!WaitReadable(m_Listener))
            return;
        int connection = accept(m_Listener, nullptr, nullptr);
        SSL* session = nullptr;
        if (m_Tls) {
            session = SSL_new(m_Tls);
            SSL_set_fd(session, connection);
            if (SSL_accept(session) != 1) {
                SSL_free(session);
                close(connection);
                return;
            }
        }
        std::string request;
        char piece[4096];
        while (!Complete(request)) {
            if (!session && !WaitReadable(connection))
                break;
            int count = session ? SSL_read(session, piece, sizeof(piece))
                                : static_cast<int>(recv(connection, piece, sizeof(piece), 0));
            if (count <= 0)
                break;
            request.append(piece, static_cast<size_t>(count));
        }
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Request = request;
        }
        if (m_AnswerAtAll) {
            if (session)
                SSL_write(session, m_Answer.data(), static_cast<int>(m_Answer.size()));
            else
                send(connection, m_Answer.data(), m_Answer.size(), MSG_NOSIGNAL);
        } else {
            while (!m_Quit)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (session) {
            SSL_shutdown(session);
            SSL_free(session);
        }
        close(connection);
    }

    static bool Complete(std::string const& request)
    {
        size_t end = request.find("\r\n\r\n");
        if (end == std::string::npos)
            return false;
        size_t length = 0;
        size_t header = request.find("Content-Length: ");
        if (header != std::string::npos && header < end)
            length = std::stoul(request.substr(header + 16));
        return request.size() >= end + 4 + length;
    }

    std::string m_Answer;
    SSL_CTX* m_Tls;
    bool m_AnswerAtAll;
    int m_Listener = -1;
    uint16_t m_Port = 0;
    std::atomic<bool> m_Quit{ false };
    std::mutex m_Mutex;
    std::string m_Request;
    std::thread m_Thread;
};
