#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine {

// Reads an HTTP/1.x answer as it arrives, piece by piece, and collects its body.
// It needs no socket: the transfer feeds it what it receives, and tests and the
// fuzzer feed it bytes of their own.
//
// The header ends at an empty line. A status line other than 200 stops the answer
// without its body (404 gives code 3, anything else 4). The body is bounded by
// Content-Length, or made of chunks when Transfer-Encoding names anything other
// than identity, or else runs until the peer closes. Header names match in any
// letter case. A header block over MaxHeaderBytes, a body over MaxBodyBytes, and
// a length or chunk size too large for either stop the answer with code 11. A
// peer that closes before the answer is whole (inside the header, short of the
// Content-Length, before the last chunk) cuts it short: code 13.
class HTTPAnswerParser {
public:
    enum class State { Reading, Done, Failed };

    static constexpr int32_t NotFound = 3;
    static constexpr int32_t BadStatus = 4;
    static constexpr int32_t TooLarge = 11;
    static constexpr int32_t CutShort = 13;
    static constexpr size_t MaxHeaderBytes = 64 * 1024;
    static constexpr size_t MaxBodyBytes = 16 * 1024 * 1024;

    // Takes the next received bytes and returns where the answer stands. Once it
    // is Done or Failed, further bytes are ignored.
    State Feed(char const* bytes, size_t count);

    // The peer has closed the connection in order: an answer still Reading is
    // Done when its body runs until the close, else Failed with CutShort.
    State Finish();

    State GetState() const { return m_State; }
    // The code of a Failed answer (NotFound, BadStatus, TooLarge or CutShort),
    // else 0.
    int32_t GetFailureCode() const { return m_FailureCode; }
    std::string const& GetContent() const { return m_Content; }
    std::string TakeContent() { return std::move(m_Content); }

private:
    enum class Phase { Header, Body, ChunkSize, ChunkData, ChunkEnd };

    // Each step consumes what it can from m_Pending and says whether it made progress.
    bool ParseHeaderLine();
    bool ParseBody();
    bool ParseChunkSize();
    bool ParseChunkData();
    bool SkipChunkEnd();
    void HeaderField(std::string const& name, std::string const& value);
    bool AppendContent(char const* bytes, size_t count);
    void Fail(int32_t code);

    State m_State = State::Reading;
    Phase m_Phase = Phase::Header;
    int32_t m_FailureCode = 0;
    std::string m_Pending;
    size_t m_Position = 0;
    size_t m_HeaderBytes = 0;
    bool m_Chunked = false;
    bool m_HasLength = false;
    uint64_t m_ContentLength = 0;
    uint64_t m_ChunkLeft = 0;
    size_t m_ChunkEndLeft = 0;
    std::string m_Content;
};

}
