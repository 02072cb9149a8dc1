/*
 * Runs a request on a worker thread and hands its outcome to the caller through an atomic result
 * and a content string under a mutex. Starting a request first resets the object, which ends and
 * joins an earlier worker, so the host, path and request text can be written without a lock before
 * the new thread reads them. The worker connects, sends, feeds the parser and stores the final
 * result. With a host, the caller's polling passes each change it sees to the recording, or in a
 * replay takes the result from there while no thread starts.
 */
#include "engine/support/HTTPTransfer.h"

#include "engine/support/HTTPAnswerParser.h"
#include "platform/CrashHandler.h"
#include "platform/NetConnection.h"

#include <cstdlib>

namespace Engine {

namespace {

    std::atomic<HTTPTransferHost*> sDefaultHost{ nullptr };
    std::atomic<int32_t> sNextTransferId{ 1 };

    // Ids follow the order of the calls: if no other transfer comes between, the first object
    // takes 1 when it is made, and its first request takes 2 in Reset and 3 in ParseURL. Recorded
    // results are asked for by id, so a changed number of calls shifts every later one.
    int32_t NewTransferId()
    {
        return sNextTransferId.fetch_add(1);
    }

    int32_t ResultOf(plat::NetResult result, int32_t otherwise)
    {
        switch (result) {
        case plat::NetResult::SocketFailed: return HTTPTransfer::SocketFailed;
        case plat::NetResult::HostNotFound: return HTTPTransfer::HostNotFound;
        case plat::NetResult::ConnectFailed: return HTTPTransfer::ConnectFailed;
        case plat::NetResult::SendFailed: return HTTPTransfer::SendFailed;
        case plat::NetResult::TimedOut: return HTTPTransfer::TimedOut;
        case plat::NetResult::CertificateFailed: return HTTPTransfer::CertificateFailed;
        case plat::NetResult::CutShort: return HTTPTransfer::CutShort;
        default: return otherwise;
        }
    }

}

HTTPTransferHost* HTTPTransferHost::GetDefault()
{
    return sDefaultHost.load();
}

void HTTPTransferHost::SetDefault(HTTPTransferHost* host)
{
    sDefaultHost.store(host);
}

// The default host is read once here, so a later SetDefault does not reach transfers that already
// exist.
HTTPTransfer::HTTPTransfer(HTTPTransferHost* host)
    : m_TransferHost(host ? host : HTTPTransferHost::GetDefault())
    , m_TransferId(NewTransferId())
{
}

// The worker uses the members of this object, so it must be joined before they go; destroying a
// joinable std::thread would also end the program.
HTTPTransfer::~HTTPTransfer()
{
    Abort();
    JoinWorker();
}

void HTTPTransfer::SetTimeLimits(int32_t connectMilliseconds, int32_t idleMilliseconds)
{
    m_ConnectMilliseconds = connectMilliseconds;
    m_IdleMilliseconds = idleMilliseconds;
}

void HTTPTransfer::Post(std::string const& url, std::string const& parameters)
{
    PreparePostRequest(url, parameters);
}

void HTTPTransfer::SendRequest(std::string const& url, std::string const& requestText)
{
    ParseURL(url);
    // Stored after ParseURL, whose Reset clears the request text.
    m_RequestText = requestText;
    StartThread();
}

int32_t HTTPTransfer::GetResultCode()
{
    return UpdateStatus();
}

std::string HTTPTransfer::GetContent()
{
    // In a replay the result stays InProgress until GetResultCode or WaitForFinish takes it from
    // the recording; this call alone does not fetch it.
    if (m_Result.load() == InProgress)
        return std::string();
    UpdateStatus();
    std::lock_guard<std::mutex> lock(m_ContentMutex);
    return m_Content;
}

void HTTPTransfer::Abort()
{
    // Set before m_Stop: a worker that sees the stop flag must also find the reason, or it could
    // store Finished instead of Aborted.
    m_Aborted.store(true);
    m_Stop.store(true);
}

void HTTPTransfer::JoinWorker()
{
    if (m_Worker.joinable())
        m_Worker.join();
}

void HTTPTransfer::Reset()
{
    if (m_ThreadRunning.load()) {
        Abort();
        WaitForFinish();
    }
    // A worker that has finished still has to be joined. The join also comes before m_Stop is
    // cleared below, which would otherwise let a running worker go on.
    JoinWorker();
    m_Busy.store(false);
    m_TransferId = NewTransferId();
    m_Result.store(Idle);
    // Both results go back to Idle together, so the reset itself is not recorded as a change.
    m_RecordedResult = Idle;
    {
        std::lock_guard<std::mutex> lock(m_ContentMutex);
        m_Content.clear();
    }
    m_URL.clear();
    m_RequestText.clear();
    m_Path.clear();
    m_Stop.store(false);
    m_Aborted.store(false);
}

void HTTPTransfer::WaitForFinish()
{
    while (m_Busy.load()) {
        UpdateStatus();
        // A transfer started in a replay that has ended since will get no
        // result: waiting for it would never end.
        if (!m_ThreadRunning.load() && !(m_TransferHost && m_TransferHost->IsReplayingHTTP()))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void HTTPTransfer::ParseURL(std::string const& url)
{
    Reset();
    m_TransferId = NewTransferId();
    m_URL = url;
    m_Stop.store(false);
    m_Aborted.store(false);
    m_Result.store(InProgress);
    {
        std::lock_guard<std::mutex> lock(m_ContentMutex);
        m_Content.clear();
    }
    // Only "https://" changes the transport; any other scheme (or none) is plain HTTP.
    m_Secure = url.compare(0, 8, "https://") == 0;
    m_Port = m_Secure ? 443 : 80;

    size_t slashes = url.find("//");
    size_t hostStart = slashes == std::string::npos ? 0 : slashes + 2;
    size_t pathStart = url.find('/', hostStart);
    if (pathStart == std::string::npos) {
        m_Host = url.substr(hostStart);
        m_Path = "/";
    } else {
        m_Host = url.substr(hostStart, pathStart - hostStart);
        m_Path = url.substr(pathStart);
    }
    size_t colon = m_Host.find(':');
    if (colon != std::string::npos) {
        m_Port = static_cast<uint16_t>(std::atoi(m_Host.c_str() + colon + 1));
        m_Host.erase(colon);
    }
}

void HTTPTransfer::PreparePostRequest(std::string const& url, std::string const& parameters)
{
    ParseURL(url);
    // The Host header names a port only when it is not the scheme's own.
    std::string host = m_Host;
    if (m_Port != (m_Secure ? 443 : 80))
        host += ":" + std::to_string(m_Port);
    m_RequestText = "POST " + m_Path + " HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        + "User-Agent: Mozilla/4.0 (compatible; marrowby)\r\nHost: " + host + "\r\nContent-Length: "
        + std::to_string(parameters.size()) + "\r\n" + "Connection: close\r\n\r\n" + parameters;
    StartThread();
}

void HTTPTransfer::StartThread()
{
    // Busy holds in a replay too, where no thread runs and UpdateStatus clears it once a final
    // result is taken.
    m_Busy.store(true);
    if (m_TransferHost && m_TransferHost->IsReplayingHTTP())
        return;
    // Assigning to a std::thread that is still joinable would end the program.
    JoinWorker();
    // Set before the thread exists, so that a Reset right after the start already sees it running.
    m_ThreadRunning.store(true);
    m_Worker = std::thread(&HTTPTransfer::RunTransfer, this);
}

void HTTPTransfer::Fail(int32_t code)
{
    m_Result.store(code);
    m_Stop.store(true);
}

void HTTPTransfer::RunTransfer()
{
    plat::PrepareThreadForCrashes();
    plat::NetConnection connection(m_Stop, plat::NetTimeLimits{ m_ConnectMilliseconds, m_IdleMilliseconds });
    if (!m_Stop.load()) {
        plat::NetResult result = connection.Connect(m_Host, m_Port, m_Secure);
        if (result == plat::NetResult::Ok)
            result = connection.Send(m_RequestText);
        if (result != plat::NetResult::Ok && result != plat::NetResult::Stopped)
            Fail(ResultOf(result, SocketFailed));

        HTTPAnswerParser parser;
        char piece[4096];
        while (!m_Stop.load() && parser.GetState() == HTTPAnswerParser::State::Reading) {
            size_t received = 0;
            result = connection.Receive(piece, sizeof(piece), received);
            if (result != plat::NetResult::Ok) {
                // A connection closed in order ends a body that runs until the
                // close; one cut off is no answer, however much has arrived.
                if (result == plat::NetResult::Closed)
                    parser.Finish();
                else if (result != plat::NetResult::Stopped)
                    Fail(ResultOf(result, SocketFailed));
                break;
            }
            parser.Feed(piece, received);
        }
        // The content is in place before a final code tells a reader to take it;
        // a refused answer keeps none.
        bool failed = parser.GetState() == HTTPAnswerParser::State::Failed || m_Result.load() != InProgress;
        {
            std::lock_guard<std::mutex> lock(m_ContentMutex);
            m_Content = failed ? std::string() : parser.TakeContent();
        }
        if (parser.GetState() == HTTPAnswerParser::State::Failed)
            Fail(parser.GetFailureCode());
    }
    // An abort overrides whatever result came before; otherwise Finished replaces only InProgress,
    // so a code stored by Fail, such as 13, stays.
    if (m_Aborted.load()) {
        Fail(Aborted);
    } else {
        int32_t expected = InProgress;
        m_Result.compare_exchange_strong(expected, Finished);
    }
    m_ThreadRunning.store(false);
    m_Busy.store(false);
}

int32_t HTTPTransfer::UpdateStatus()
{
    if (!m_TransferHost)
        return m_Result.load();
    if (m_TransferHost->IsReplayingHTTP()) {
        int32_t result = 0;
        std::string content;
        if (m_TransferHost->TakeRecordedHTTPResult(m_TransferId, result, content)) {
            {
                std::lock_guard<std::mutex> lock(m_ContentMutex);
                m_Content = content;
            }
            m_Result.store(result);
            m_RecordedResult = result;
            if (result != InProgress)
                m_Busy.store(false);
        }
        return m_Result.load();
    }
    int32_t result = m_Result.load();
    if (result != m_RecordedResult) {
        std::string content;
        if (result != InProgress) {
            std::lock_guard<std::mutex> lock(m_ContentMutex);
            content = m_Content;
        }
        m_TransferHost->RecordHTTPResult(m_TransferId, result, content);
        m_RecordedResult = result;
    }
    return result;
}

}
