#pragma once

#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/LoopbackSocket.h"

// A one-connection HTTP server on 127.0.0.1 with a port of the system's choice:
// it takes one request (up to the blank line, plus Content-Length bytes), keeps
// it, writes the scripted answer and closes. With a TLS context it speaks TLS.
// Without answerAtAll it keeps the connection open without answering until the
// server is destroyed. Without closeNotify a TLS server ends by closing the
// socket, as one cut off (or an attacker ending the stream) would, instead of
// sending TLS's close_notify first.
class LoopbackServer {
public:
    explicit LoopbackServer(
        std::string answer, SSL_CTX* tls = nullptr, bool answerAtAll = true, bool closeNotify = true)
        : m_Answer(std::move(answer))
        , m_Tls(tls)
        , m_AnswerAtAll(answerAtAll)
        , m_CloseNotify(closeNotify)
    {
        m_Listener = Engine::Testing::ListenOnLoopback(m_Port);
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
    bool WaitReadable(int socket) { return Engine::Testing::WaitReadable(socket, m_Quit); }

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
        while (!Engine::Testing::IsRequestComplete(request)) {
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
            if (m_CloseNotify)
                SSL_shutdown(session);
            SSL_free(session);
        }
        close(connection);
    }

    std::string m_Answer;
    SSL_CTX* m_Tls;
    bool m_AnswerAtAll;
    bool m_CloseNotify;
    int m_Listener = -1;
    uint16_t m_Port = 0;
    std::atomic<bool> m_Quit{ false };
    std::mutex m_Mutex;
    std::string m_Request;
    std::thread m_Thread;
};
