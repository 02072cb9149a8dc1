#pragma once

#include "engine/support/HTTPTransferHost.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace Engine {

// One HTTP/1.0 request at a time on a worker thread of its own, so that the
// caller never blocks: start it with Post or SendRequest, poll GetResultCode
// until it is no longer InProgress, then take GetContent. "https://" addresses
// go over TLS (port 443 unless the address names one); everything else is plain
// (port 80 unless named). While a demo is recorded or replayed every change of
// the result passes through the host's recording.
class HTTPTransfer {
public:
    enum Result : int32_t {
        Finished = 0,
        Idle = 1,
        InProgress = 2,
        NotFound = 3,
        BadStatus = 4,
        Aborted = 5,
        SocketFailed = 6,
        HostNotFound = 7,
        ConnectFailed = 8,
        SendFailed = 9,
        TimedOut = 10, // 10 s to connect, or 30 s without progress
        TooLarge = 11, // header over 64 KiB, body over 16 MiB, lengths too large
        CertificateFailed = 12, // the TLS peer's certificate did not verify
        CutShort = 13, // the answer ended before its length or last chunk, or TLS without close_notify
    };

    // The host serves the demo recording; null takes HTTPTransferHost::GetDefault.
    explicit HTTPTransfer(HTTPTransferHost* host = nullptr);
    // Aborts a running transfer and waits for its worker to leave.
    virtual ~HTTPTransfer();
    HTTPTransfer(HTTPTransfer const&) = delete;
    HTTPTransfer& operator=(HTTPTransfer const&) = delete;

    // POSTs already form-encoded parameters.
    void Post(std::string const& url, std::string const& parameters);
    // Sends the caller's complete request text (request line, headers and body)
    // as it stands to the URL's host.
    void SendRequest(std::string const& url, std::string const& requestText);

    int32_t GetResultCode();
    // Empty while the transfer is in progress.
    std::string GetContent();
    // The worker notices within 100 ms and ends with Aborted.
    void Abort();
    // Back to Idle, aborting and awaiting a running worker first.
    void Reset();
    void WaitForFinish();

    // How long connecting and a silent peer may take; the tests shorten them.
    void SetTimeLimits(int32_t connectMilliseconds, int32_t idleMilliseconds);

    int32_t GetTransferId() const { return m_TransferId; }
    std::string const& GetHost() const { return m_Host; }
    uint16_t GetPort() const { return m_Port; }
    std::string const& GetPath() const { return m_Path; }
    bool IsSecure() const { return m_Secure; }

private:
    void ParseURL(std::string const& url);
    void PreparePostRequest(std::string const& url, std::string const& parameters);
    void StartThread();
    void RunTransfer();
    void Fail(int32_t code);
    // Records a change of the result in the demo being recorded, or takes the
    // recorded one in a replay, and returns the result it dealt with: the
    // caller sees what the demo holds even where the transfer ends just after.
    int32_t UpdateStatus();
    void JoinWorker();

    HTTPTransferHost* m_TransferHost = nullptr;
    int32_t m_TransferId = 0;
    std::string m_RequestText;
    std::string m_URL;
    std::string m_Host;
    uint16_t m_Port = 80;
    bool m_Secure = false;
    std::string m_Path;
    std::mutex m_ContentMutex;
    std::string m_Content;
    std::atomic<bool> m_Busy{ false };
    std::atomic<bool> m_ThreadRunning{ false };
    std::atomic<bool> m_Stop{ false };
    std::atomic<bool> m_Aborted{ false };
    std::atomic<int32_t> m_Result{ Idle };
    int32_t m_RecordedResult = Idle;
    int32_t m_ConnectMilliseconds = 10000;
    int32_t m_IdleMilliseconds = 30000;
    std::thread m_Worker;
};

}
