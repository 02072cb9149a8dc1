#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/core/data/Base64.h"
#include "tests/support/LoopbackSocket.h"

// A score server on 127.0.0.1 with a port of the system's choice, on a thread
// of its own: it takes one request per connection, keeps the request and the
// transfer text it carries (the form value "Data" decoded with the key) and
// answers with the scripted HTTP answer after the scripted delay; a silent
// server keeps the connection open without a word until it is destroyed. It
// serves connections until it is destroyed.
class ScoreServer {
public:
    explicit ScoreServer(uint8_t key)
        : m_Key(key)
    {
        m_Listener = Engine::Testing::ListenOnLoopback(m_Port);
        m_Thread = std::thread([this] { Serve(); });
    }

    ~ScoreServer()
    {
        m_Quit = true;
        m_Thread.join();
        close(m_Listener);
    }

    // The answer with a body of the record reply form, its length given.
    static std::string Ok(std::string const& body)
    {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    void Answer(std::string answer, int delayMilliseconds = 0, bool silent = false)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Answer = std::move(answer);
        m_Delay = delayMilliseconds;
        m_Silent = silent;
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/scores"; }
    // The requests and the texts they carried, in order.
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Requests;
    }
    std::vector<std::string> Texts()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Texts;
    }

private:
    bool WaitReadable(int socket) { return Engine::Testing::WaitReadable(socket, m_Quit); }

    void Serve()
    {
        while (WaitReadable(m_Listener)) {
            int connection = accept(m_Listener, nullptr, nullptr);
            if (connection < 0)
                continue;
            std::string request;
            char piece[4096];
            while (!Engine::Testing::IsRequestComplete(request) && WaitReadable(connection)) {
                ssize_t count = recv(connection, piece, sizeof(piece), 0);
                if (count <= 0)
                    break;
                request.append(piece, static_cast<size_t>(count));
            }
            std::string answer;
            int delay = 0;
            bool silent = false;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Requests.push_back(request);
                m_Texts.push_back(TextOf(request));
                answer = m_Answer;
                delay = m_Delay;
                silent = m_Silent;
            }
            auto const until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
            while (!m_Quit && (silent || std::chrono::steady_clock::now() < until))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!m_Quit && !silent)
                send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
            close(connection);
        }
    }

    // What the server reads out of a request: "Data=" and the escaped Base64
    // of the XORed text.
    std::string TextOf(std::string const& request) const
    {
        size_t data = request.find("\r\n\r\nData=");
        if (data == std::string::npos)
            return std::string();
        std::string base64 = request.substr(data + 9);
        for (size_t at; (at = base64.find("%2B")) != std::string::npos;)
            base64.replace(at, 3, "+");
        std::vector<uint8_t> bytes;
        kelvo::DecodeBase64Buffer(base64.data(), base64.size(), bytes);
        std::string text;
        for (uint8_t byte : bytes)
            text += static_cast<char>(byte ^ m_Key);
        return text;
    }

    uint8_t m_Key;
    int m_Listener = -1;
    uint16_t m_Port = 0;
    std::atomic<bool> m_Quit{ false };
    std::mutex m_Mutex;
    std::string m_Answer;
    int m_Delay = 0;
    bool m_Silent = false;
    std::vector<std::string> m_Requests;
    std::vector<std::string> m_Texts;
    std::thread m_Thread;
};
