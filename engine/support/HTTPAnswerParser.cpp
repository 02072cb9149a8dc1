/*
 * Parses an answer incrementally as a small phase machine. Feed adds the received bytes to the
 * pending text and runs the step of the current phase until one reports no progress or the state
 * leaves Reading. Header lines lead either to a plain body or to a cycle of chunk size, chunk data
 * and chunk end. The steps share the pending text and the position in it, so an unfinished line
 * waits there for the next Feed.
 */
#include "engine/support/HTTPAnswerParser.h"

#include "engine/support/StringHelpers.h"

#include <algorithm>

namespace Engine {

namespace {

    bool SameText(std::string const& a, char const* b)
    {
        return StringToUpper(a) == StringToUpper(b);
    }

}

HTTPAnswerParser::State HTTPAnswerParser::Feed(char const* bytes, size_t count)
{
    if (m_State != State::Reading)
        return m_State;
    // Consumed bytes are dropped before new ones are added, so the pending text
    // never holds more than one unfinished line or piece.
    m_Pending.erase(0, m_Position);
    m_Position = 0;
    m_Pending.append(bytes, count);

    bool progress = true;
    // A step returns false when it needs more bytes or has settled the state; the state is tested
    // as well because a header line that failed can still report progress.
    while (progress && m_State == State::Reading) {
        switch (m_Phase) {
        case Phase::Header: progress = ParseHeaderLine(); break;
        case Phase::Body: progress = ParseBody(); break;
        case Phase::ChunkSize: progress = ParseChunkSize(); break;
        case Phase::ChunkData: progress = ParseChunkData(); break;
        case Phase::ChunkEnd: progress = SkipChunkEnd(); break;
        }
    }
    return m_State;
}

HTTPAnswerParser::State HTTPAnswerParser::Finish()
{
    if (m_State != State::Reading)
        return m_State;
    // The length counts down as content arrives, so a value left here is what is missing: with 100
    // announced and 60 received, 40 remain and the answer is cut short.
    if (m_Phase == Phase::Body && !(m_HasLength && m_ContentLength > 0))
        m_State = State::Done;
    else
        Fail(CutShort);
    return m_State;
}

bool HTTPAnswerParser::ParseHeaderLine()
{
    size_t end = m_Pending.find("\r\n", m_Position);
    if (end == std::string::npos) {
        // The unfinished line counts too, so a line whose end never comes cannot grow the pending
        // text without bound.
        if (m_HeaderBytes + (m_Pending.size() - m_Position) > MaxHeaderBytes)
            Fail(TooLarge);
        return false;
    }
    std::string line = m_Pending.substr(m_Position, end - m_Position);
    m_Position = end + 2;
    m_HeaderBytes += line.size() + 2;
    if (m_HeaderBytes > MaxHeaderBytes) {
        Fail(TooLarge);
        return false;
    }

    if (line.compare(0, 7, "HTTP/1.") == 0) {
        // In "HTTP/1.1 200 OK" the three digits start at index 9; a line too short for them gives
        // an empty status, which counts as BadStatus.
        std::string status = line.size() > 9 ? line.substr(9, 3) : std::string();
        if (status == "404")
            Fail(NotFound);
        else if (status != "200")
            Fail(BadStatus);
    } else if (line.empty()) {
        // The choice waits for the empty line because the fields may come in any order; chunks win
        // over a Content-Length.
        m_Phase = m_Chunked ? Phase::ChunkSize : Phase::Body;
    } else {
        size_t colon = line.find(':');
        if (colon != std::string::npos)
            HeaderField(line.substr(0, colon), Trim(line.substr(colon + 1)));
    }
    return true;
}

void HTTPAnswerParser::HeaderField(std::string const& name, std::string const& value)
{
    if (SameText(name, "Transfer-Encoding")) {
        m_Chunked = !SameText(value, "identity");
    } else if (SameText(name, "Content-Length")) {
        // The leading digits count, as a number reader would take them; a value
        // that does not start with one gives no length.
        uint64_t length = 0;
        for (char c : value) {
            if (c < '0' || c > '9')
                break;
            length = length * 10 + static_cast<uint64_t>(c - '0');
            // Testing after each digit keeps the multiplication from overflowing: length is at
            // most 16777216 before it is multiplied by 10.
            if (length > MaxBodyBytes) {
                Fail(TooLarge);
                return;
            }
        }
        m_ContentLength = length;
        m_HasLength = length > 0;
    }
}

bool HTTPAnswerParser::ParseBody()
{
    size_t available = m_Pending.size() - m_Position;
    if (m_ContentLength > 0) {
        size_t take = static_cast<size_t>(std::min<uint64_t>(m_ContentLength, available));
        if (!AppendContent(m_Pending.data() + m_Position, take))
            return false;
        m_Position += take;
        m_ContentLength -= take;
        // Done has to be set at once, since a remaining length of 0 would make the next call read
        // on until the close.
        if (m_ContentLength == 0)
            m_State = State::Done;
        return false;
    }
    // Without a length the body runs until the peer closes.
    AppendContent(m_Pending.data() + m_Position, available);
    m_Position += available;
    return false;
}

bool HTTPAnswerParser::ParseChunkSize()
{
    size_t end = m_Pending.find("\r\n", m_Position);
    if (end == std::string::npos) {
        if (m_Pending.size() - m_Position > MaxHeaderBytes)
            Fail(TooLarge);
        return false;
    }
    std::string line = Trim(m_Pending.substr(m_Position, end - m_Position));
    m_Position = end + 2;
    uint64_t size = 0;
    for (char c : line) {
        int digit = HexDigitValue(c);
        if (digit < 0) {
            // A size line that is not a plain number (a chunk extension, say)
            // ends the body before its chunk.
            m_State = State::Done;
            return false;
        }
        // The digits "1A" give 1 * 16 + 10 = 26.
        size = size * 16 + static_cast<uint64_t>(digit);
        if (size > MaxBodyBytes) {
            Fail(TooLarge);
            return false;
        }
    }
    if (size == 0) {
        m_State = State::Done;
        return false;
    }
    m_ChunkLeft = size;
    m_Phase = Phase::ChunkData;
    return true;
}

bool HTTPAnswerParser::ParseChunkData()
{
    size_t take = static_cast<size_t>(std::min<uint64_t>(m_ChunkLeft, m_Pending.size() - m_Position));
    // The chunk still lacks bytes in this phase, so 0 means the pending text is used up; reporting
    // progress here would loop forever.
    if (take == 0)
        return false;
    if (!AppendContent(m_Pending.data() + m_Position, take))
        return false;
    m_Position += take;
    m_ChunkLeft -= take;
    if (m_ChunkLeft == 0) {
        m_Phase = Phase::ChunkEnd;
        m_ChunkEndLeft = 2;
    }
    return true;
}

bool HTTPAnswerParser::SkipChunkEnd()
{
    // The line end after a chunk's data is skipped without being examined.
    size_t skip = std::min(m_ChunkEndLeft, m_Pending.size() - m_Position);
    m_Position += skip;
    m_ChunkEndLeft -= skip;
    if (m_ChunkEndLeft > 0)
        return false;
    m_Phase = Phase::ChunkSize;
    return true;
}

bool HTTPAnswerParser::AppendContent(char const* bytes, size_t count)
{
    // Each chunk has passed its own limit already; this test bounds their sum, and a piece that
    // would exceed it is not added even in part.
    if (m_Content.size() + count > MaxBodyBytes) {
        Fail(TooLarge);
        return false;
    }
    m_Content.append(bytes, count);
    return true;
}

void HTTPAnswerParser::Fail(int32_t code)
{
    m_State = State::Failed;
    m_FailureCode = code;
}

}
