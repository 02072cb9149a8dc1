/*
 * Runs HTTPTransfer against small servers on the loopback address and checks requests, results,
 * failures, recording and TLS. A test usually starts a LoopbackServer with a scripted answer,
 * posts to it, and polls through Finish until the result code leaves InProgress. HTTPAnswerParser
 * is also fed directly where the size or the splitting of the input matters. FakeHost stands in
 * for the game's recording and replay, and TlsTest adds a certificate made for the run.
 */
#include "engine/support/HTTPAnswerParser.h"
#include "engine/support/HTTPTransfer.h"
#include "platform/NetConnection.h"
#include "tests/engine/support/LoopbackServer.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sys/socket.h>
#include <thread>
#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

// Polls the way the game does until the transfer leaves InProgress.
int32_t Finish(HTTPTransfer& transfer)
{
    // There is no deadline in this loop: a transfer that stayed InProgress would hang the test, so
    // the tests of silent peers set time limits or abort.
    int32_t code;
    while ((code = transfer.GetResultCode()) == HTTPTransfer::InProgress)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return code;
}

// What the server sends, the result code it must lead to and the body that must be kept.
struct AnswerCase {
    char const* m_Name;
    std::string m_Answer;
    int32_t m_Code;
    std::string m_Content;
};

}

TEST(HTTPTransferTests, URLsGiveHostPortAndPath)
{
    // The defaults show by omission: no scheme means plain HTTP, no port means 80 or 443 depending
    // on the scheme, and no path means "/".
    struct {
        char const* m_URL;
        char const* m_Host;
        uint16_t m_Port;
        char const* m_Path;
        bool m_Secure;
    } const cases[] = {
        { "scores.example:8080", "scores.example", 8080, "/", false },
        { "http://scores.example/submit/here.php", "scores.example", 80, "/submit/here.php", false },
        { "https://scores.example/x", "scores.example", 443, "/x", true },
        { "https://scores.example:8443", "scores.example", 8443, "/", true },
    };
    for (auto const& c : cases) {
        HTTPTransfer transfer;
        transfer.Post(c.m_URL, "");
        // These hosts are not meant to be reached, so the transfer is stopped at once. The parts
        // of the URL must stay readable after Abort.
        transfer.Abort();
        EXPECT_EQ(transfer.GetHost(), c.m_Host) << c.m_URL;
        EXPECT_EQ(transfer.GetPort(), c.m_Port) << c.m_URL;
        EXPECT_EQ(transfer.GetPath(), c.m_Path) << c.m_URL;
        EXPECT_EQ(transfer.IsSecure(), c.m_Secure) << c.m_URL;
    }
}

TEST(HTTPTransferTests, PostSendsTheFormRequestByteForByte)
{
    LoopbackServer server("HTTP/1.0 200 OK\r\n\r\n");
    HTTPTransfer transfer;
    // The body is empty, yet the request still carries a Content-Length of 0. The port is repeated
    // in the Host line because it is not the default one.
    transfer.Post("http://" + server.Address() + "/scores.php", "");
    EXPECT_EQ(Finish(transfer), HTTPTransfer::Finished);
    EXPECT_EQ(server.Request(),
        "POST /scores.php HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "User-Agent: Mozilla/4.0 (compatible; marrowby)\r\nHost: 127.0.0.1:"
            + std::to_string(server.Port()) + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
}

TEST(HTTPTransferTests, SendRequestSendsTheCallersTextAsItStands)
{
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    // The method, the header lines and the body are the caller's own. The server must receive this
    // exact text, with no header added or changed.
    std::string request = "PUT /odd HTTP/1.1\r\nX-Mine: 1\r\nContent-Length: 3\r\n\r\nabc";
    HTTPTransfer transfer;
    transfer.SendRequest(server.Address(), request);
    EXPECT_EQ(Finish(transfer), HTTPTransfer::Finished);
    EXPECT_EQ(transfer.GetContent(), "ok");
    EXPECT_EQ(server.Request(), request);
}

TEST(HTTPTransferTests, AnswersEndWithTheirCodesAndBodies)
{
    // Some rows show choices a maintainer might not expect. A chunk size with an extension,
    // "3;x=1", ends the body as if it were the last chunk, so "ab" is kept with code 0. Any
    // transfer encoding other than identity is read as chunks. In the last two rows three body
    // bytes arrive, so code 11 must come from the claimed size alone.
    AnswerCase const cases[] = {
        { "404 keeps no body", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nabc", 3, "" },
        { "500 keeps no body", "HTTP/1.1 500 Oops\r\n\r\nabc", 4, "" },
        { "length 5 keeps five", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA", 0, "hello" },
        { "names in any case", "HTTP/1.0 200 OK\r\ncontent-LENGTH: 3\r\n\r\nabcdef", 0, "abc" },
        { "chunks 5 and 3", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n3\r\nabc\r\n0\r\n\r\n",
            0, "helloabc" },
        { "chunk size a is ten", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\n0123456789\r\n0\r\n\r\n", 0,
            "0123456789" },
        { "extension ends the body",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n3;x=1\r\nabc\r\n0\r\n\r\n", 0, "ab" },
        { "other encodings are chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n1\r\nz\r\n0\r\n\r\n", 0,
            "z" },
        { "identity is not chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\n\r\n1\r\nz", 0, "1\r\nz" },
        { "no length reads to the close", "HTTP/1.0 200 OK\r\n\r\nall of it", 0, "all of it" },
        { "closed without an answer", "", 13, "" },
        { "closed short of its length", "HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\nabc", 13, "" },
        { "closed before the last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", 13, "" },
        { "length too large", "HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nabc", 11, "" },
        { "chunk too large", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nfffffffffffffffff\r\nabc", 11, "" },
    };
    for (AnswerCase const& c : cases) {
        // A fresh server for each row, as each one is given a single answer to send.
        LoopbackServer server(c.m_Answer);
        HTTPTransfer transfer;
        transfer.Post(server.Address(), "a=1");
        EXPECT_EQ(Finish(transfer), c.m_Code) << c.m_Name;
        EXPECT_EQ(transfer.GetContent(), c.m_Content) << c.m_Name;
    }
}

TEST(HTTPTransferTests, ParserGivesTheSameBodyWhateverThePieces)
{
    std::string answer = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n3\r\nabc\r\n0\r\n\r\n";
    HTTPAnswerParser parser;
    // One byte at a time splits every line end, chunk size and chunk at each possible place, so
    // the parser has to carry its state from call to call.
    for (char c : answer)
        parser.Feed(&c, 1);
    EXPECT_EQ(parser.GetState(), HTTPAnswerParser::State::Done);
    EXPECT_EQ(parser.GetContent(), "helloabc");
}

TEST(HTTPTransferTests, ParserRefusesOversizedHeadersAndBodies)
{
    HTTPAnswerParser header;
    // The long value alone fills the whole header allowance, and with the text before it the limit
    // is passed although the line has not ended.
    std::string line = "HTTP/1.0 200 OK\r\nX-Long: " + std::string(HTTPAnswerParser::MaxHeaderBytes, 'x');
    EXPECT_EQ(header.Feed(line.data(), line.size()), HTTPAnswerParser::State::Failed);
    EXPECT_EQ(header.GetFailureCode(), HTTPAnswerParser::TooLarge);

    HTTPAnswerParser body;
    // Without a length the body runs until the close, so the parser's own limit is what has to
    // stop it.
    std::string head = "HTTP/1.0 200 OK\r\n\r\n";
    body.Feed(head.data(), head.size());
    std::string piece(1 << 20, 'b');
    HTTPAnswerParser::State state = HTTPAnswerParser::State::Reading;
    // Feeds at most 17 pieces of 1 MiB and stops at the first one refused, so the body limit must
    // lie below 17 MiB.
    for (int i = 0; i <= 16 && state == HTTPAnswerParser::State::Reading; ++i)
        state = body.Feed(piece.data(), piece.size());
    EXPECT_EQ(state, HTTPAnswerParser::State::Failed);
    EXPECT_EQ(body.GetFailureCode(), HTTPAnswerParser::TooLarge);
}

TEST(HTTPTransferTests, ConnectionFailuresHaveTheirCodes)
{
    // A port that was just free: nobody listens there.
    uint16_t port;
    {
        // The port number outlives this block, while the server goes away at its end. The transfer
        // below then meets a port with no listener.
        LoopbackServer closed("");
        port = closed.Port();
        HTTPTransfer transfer;
        transfer.Post(closed.Address(), "");
        Finish(transfer);
    }
    HTTPTransfer refused;
    refused.Post("127.0.0.1:" + std::to_string(port), "");
    EXPECT_EQ(Finish(refused), HTTPTransfer::ConnectFailed);

    HTTPTransfer unknown;
    // The top-level name "invalid" is reserved and does not resolve, so the lookup fails on any
    // network.
    unknown.Post("http://no-such-host.invalid/", "");
    EXPECT_EQ(Finish(unknown), HTTPTransfer::HostNotFound);

    // A listener whose queue is full: connecting never completes.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port is left at zero, so bind picks a free one and getsockname below reads back which it
    // was.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    listen(listener, 0);
    std::vector<int> queued;
    // Linux still queues a connection with a backlog of 0, so two are opened to fill it. They are
    // non-blocking because a connect that does not complete would otherwise stop the test here.
    for (int i = 0; i < 2; ++i) {
        queued.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        connect(queued.back(), reinterpret_cast<sockaddr*>(&address), sizeof(address));
    }
    // Gives the kernel time to take up both connections before the transfer tries the same port.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    HTTPTransfer stuck;
    // The short limit comes first here because this transfer hangs while connecting. The silent
    // server further down does take the connection, so there the second limit is the short one.
    stuck.SetTimeLimits(300, 10000);
    stuck.Post("127.0.0.1:" + std::to_string(ntohs(address.sin_port)), "");
    EXPECT_EQ(Finish(stuck), HTTPTransfer::TimedOut);
    for (int socket : queued)
        close(socket);
    close(listener);

    // The last argument makes the server take the request and send no answer.
    LoopbackServer silent("", nullptr, false);
    HTTPTransfer timedOut;
    timedOut.SetTimeLimits(10000, 200);
    timedOut.Post(silent.Address(), "");
    EXPECT_EQ(Finish(timedOut), HTTPTransfer::TimedOut);
}

TEST(HTTPTransferTests, AbortEndsASilentTransferAtOnce)
{
    LoopbackServer silent("", nullptr, false);
    HTTPTransfer transfer;
    transfer.Post(silent.Address(), "");
    // Waits until the request has arrived, so that Abort meets a transfer that waits for its
    // answer and not one that is still connecting.
    while (silent.Request().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::InProgress);
    EXPECT_EQ(transfer.GetContent(), "");
    auto start = std::chrono::steady_clock::now();
    transfer.Abort();
    EXPECT_EQ(Finish(transfer), HTTPTransfer::Aborted);
    // Generous: the worker looks at the flag every 100 ms; this only rules out a hang.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

namespace {

// Records what the transfer reports and serves a scripted result in a replay.
class FakeHost : public HTTPTransferHost {
public:
    bool IsReplayingHTTP() override { return m_Replaying; }
    // Hands out the scripted result once and only for the matching transfer. In other cases it
    // returns false, leaves both outputs alone and keeps the result due.
    bool TakeRecordedHTTPResult(int32_t transferId, int32_t& result, std::string& content) override
    {
        if (!m_Due || transferId != m_Id)
            return false;
        result = m_Result;
        content = m_Content;
        m_Due = false;
        return true;
    }
    void RecordHTTPResult(int32_t transferId, int32_t result, std::string const& content) override
    {
        // Each entry reads "transfer:code:content", which lets the test compare a whole report as
        // one string.
        m_Recorded.push_back(std::to_string(transferId) + ":" + std::to_string(result) + ":" + content);
    }

    bool m_Replaying = false;
    // Set by the test when the scripted result may be taken, and cleared by the call that takes
    // it.
    bool m_Due = false;
    int32_t m_Id = 0;
    int32_t m_Result = 0;
    std::string m_Content;
    std::vector<std::string> m_Recorded;
};

}

TEST(HTTPTransferTests, RecordingSeesEveryChangeAndAReplayOpensNoSocket)
{
    // Declared before the transfers because they hold a pointer to it, so it has to outlive them.
    FakeHost host;
    {
        LoopbackServer server("HTTP/1.0 200 OK\r\n\r\nrecorded");
        HTTPTransfer transfer(&host);
        transfer.Post(server.Address(), "");
        std::string id = std::to_string(transfer.GetTransferId());
        EXPECT_EQ(Finish(transfer), HTTPTransfer::Finished);
        // Two reports are expected: code 2 with no content when the transfer starts, then code 0
        // with the body when it finishes.
        ASSERT_EQ(host.m_Recorded.size(), 2u);
        EXPECT_EQ(host.m_Recorded[0], id + ":2:");
        EXPECT_EQ(host.m_Recorded[1], id + ":0:recorded");
    }

    host.m_Replaying = true;
    HTTPTransfer replayed(&host);
    // Nobody listens at this address: a socket would fail.
    replayed.Post("127.0.0.1:1", "");
    // Nothing is due yet, so a replayed transfer simply stays in progress.
    EXPECT_EQ(replayed.GetResultCode(), HTTPTransfer::InProgress);
    host.m_Due = true;
    // A result for the next id must be passed over. It remains due, so correcting the id below is
    // enough to deliver it.
    host.m_Id = replayed.GetTransferId() + 1;
    EXPECT_EQ(replayed.GetResultCode(), HTTPTransfer::InProgress) << "another transfer's result";
    host.m_Id = replayed.GetTransferId();
    host.m_Content = "recorded";
    EXPECT_EQ(replayed.GetResultCode(), HTTPTransfer::Finished);
    EXPECT_EQ(replayed.GetContent(), "recorded");
}

namespace {

// A key and a certificate for the name localhost, made with the openssl command
// in a fresh folder, and a server context that presents them.
class TlsTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_Certificate = (m_Root / "cert.pem").string();
        std::string key = (m_Root / "key.pem").string();
        // The -nodes option leaves the key without a passphrase, so loading it asks for nothing.
        // The test needs the openssl command on the path, and its output is discarded, so a
        // failure shows up just as a non-zero exit status.
        std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost"
                              " -addext subjectAltName=DNS:localhost -keyout "
            + key + " -out " + m_Certificate + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        m_Context = SSL_CTX_new(TLS_server_method());
        ASSERT_EQ(SSL_CTX_use_certificate_file(m_Context, m_Certificate.c_str(), SSL_FILETYPE_PEM), 1);
        ASSERT_EQ(SSL_CTX_use_PrivateKey_file(m_Context, key.c_str(), SSL_FILETYPE_PEM), 1);
    }
    void TearDown() override
    {
        // This setting outlasts a single test, and the refusal test relies on starting without an
        // extra certificate. It is cleared before the scratch folder is torn down.
        plat::SetExtraCertificateFile("");
        // Runs even when SetUp stopped early. The context is then still null, which SSL_CTX_free
        // accepts.
        SSL_CTX_free(m_Context);
        ScratchFolderTest::TearDown();
    }

    // Fetches one page over TLS under the given host name, which is also the name checked against
    // the certificate. The answer states no length, so its body ends with the connection and
    // closeNotify decides whether that end counts as proper. The caller's content is replaced on
    // failure too.
    int32_t Fetch(std::string const& host, std::string& content, bool closeNotify = true)
    {
        LoopbackServer server("HTTP/1.0 200 OK\r\n\r\nsecret", m_Context, true, closeNotify);
        HTTPTransfer transfer;
        transfer.Post("https://" + host + ":" + std::to_string(server.Port()) + "/", "");
        int32_t code = Finish(transfer);
        content = transfer.GetContent();
        return code;
    }

    std::string m_Certificate;
    SSL_CTX* m_Context = nullptr;
};

}

TEST_F(TlsTest, ATrustedCertificateForTheHostIsAccepted)
{
    // The certificate is self-signed, so no system store vouches for it and it must be added
    // before the transfer starts.
    plat::SetExtraCertificateFile(m_Certificate);
    std::string content;
    EXPECT_EQ(Fetch("localhost", content), HTTPTransfer::Finished);
    EXPECT_EQ(content, "secret");
}

// Without close_notify the end of a TLS stream may be an attacker's: a body
// that runs until the close is then not known to be whole.
TEST_F(TlsTest, AStreamEndedWithoutCloseNotifyIsCutShort)
{
    plat::SetExtraCertificateFile(m_Certificate);
    // The old text shows that a failed fetch leaves an empty body and not the part received so
    // far.
    std::string content = "old";
    EXPECT_EQ(Fetch("localhost", content, false), HTTPTransfer::CutShort);
    EXPECT_EQ(content, "");
}

TEST_F(TlsTest, UntrustedOrMisnamedCertificatesAreRefused)
{
    std::string content;
    EXPECT_EQ(Fetch("localhost", content), HTTPTransfer::CertificateFailed);
    plat::SetExtraCertificateFile(m_Certificate);
    EXPECT_EQ(Fetch("127.0.0.1", content), HTTPTransfer::CertificateFailed);
    EXPECT_EQ(content, "");
}
