/*
 * Builds and encodes the text sent to the score server and reads the server's reply into two
 * record tables. CRecordTable::Send calls BuildTransferText and EncodeTransferText, posts the
 * result, and hands the reply to ParseRecordReply. The functions keep no state and work only on
 * their arguments, which lets them run on the worker thread. Both directions use plain lines
 * without any escaping, so the number and order of lines carry the whole meaning.
 */
#include "game/player/RecordExchange.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>

#include "game/core/data/Base64.h"
#include "game/core/text/TextUtilities.h"

namespace kelvo {

namespace {

    // One minute in the time stamps' 100-nanosecond units.
    constexpr uint64_t kOneMinute = 600000000ull;
    constexpr size_t kMaxReply = 512 * 1024;
    // Counted without the line feed and without a carriage return before it.
    constexpr size_t kMaxLine = 256;
    constexpr int32_t kMaxCount = 100;
    // Has to match the lines AppendRecord writes and the reads in ReadTable's loop.
    constexpr int kLinesPerRecord = 7;

    void AppendLine(std::string& text, std::string const& line)
    {
        text += line;
        text += '\n';
    }

    void AppendLine(std::string& text, int64_t value)
    {
        AppendLine(text, std::to_string(value));
    }

    // The seven lines every record of the text has: name, score, level, star,
    // fish and sun counts, crown.
    void AppendRecord(std::string& text, CRecordTable::CRecord const& record)
    {
        // A line feed inside a name or level would shift every line after it, hence the filter on
        // both texts.
        AppendLine(text, WithoutControlCharacters(record.m_Name));
        AppendLine(text, record.m_Score);
        AppendLine(text, WithoutControlCharacters(record.m_Level));
        // The order here is star, fish, sun, whereas the saved rows of CRecordTable have sun,
        // star, fish.
        AppendLine(text, record.m_StarMedal);
        AppendLine(text, record.m_FishMedal);
        AppendLine(text, record.m_SunMedal);
        AppendLine(text, record.m_Crown ? 1 : 0);
    }

    // The age in whole minutes, its low 32 bits made non-negative.
    int64_t AgeInMinutes(uint64_t now, uint64_t stamp)
    {
        // A difference of 54000000000 units gives 90 minutes. The subtraction is unsigned and
        // needs a stamp no later than now; PruneSendQueue moves later stamps back before the queue
        // is copied.
        int32_t const minutes = static_cast<int32_t>(static_cast<uint32_t>((now - stamp) / kOneMinute));
        // Widened to 64 bits first, because the smallest int32 has no positive counterpart in 32
        // bits.
        return std::abs(static_cast<int64_t>(minutes));
    }

    // The reply's lines in order, or false when one is too long.
    bool SplitLines(std::string const& reply, std::vector<std::string>& lines)
    {
        size_t start = 0;
        // A final line feed adds no empty line: "a\nb\n" gives two lines, "a\n\n" gives "a" and an
        // empty one.
        while (start < reply.size()) {
            size_t end = reply.find('\n', start);
            if (end == std::string::npos)
                end = reply.size();
            std::string line = reply.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.size() > kMaxLine)
                return false;
            lines.push_back(std::move(line));
            start = end + 1;
        }
        return true;
    }

    // A table's count: digits only, 0 to 100.
    bool ReadCount(std::string const& line, int32_t& count)
    {
        // At most three digits, so atoi cannot overflow. "007" passes as 7, while "101" is
        // converted and then refused by the limit.
        if (line.empty() || line.size() > 3
            || !std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        count = std::atoi(line.c_str());
        return count <= kMaxCount;
    }

    // A number from the line's leading digits (a sign may come first), 0 when
    // there are none; beyond the range of an int32 it stops at the limit.
    int32_t ReadNumber(std::string const& line)
    {
        // strtoll stops at its own limits and the clamp narrows the result: "12abc" gives 12,
        // "99999999999" gives 2147483647.
        long long const value = std::strtoll(line.c_str(), nullptr, 10);
        return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
    }

    // Reads one table starting at next and leaves next just behind it, so a second call continues
    // with the following table. After a false result next may already have moved.
    bool ReadTable(std::vector<std::string> const& lines, size_t& next, std::vector<CRecordTable::CRecord>& table)
    {
        int32_t count = 0;
        if (next >= lines.size() || !ReadCount(lines[next++], count))
            return false;
        // Checks the whole table at once, so the reads below need no bounds test: a count of 3
        // requires 21 more lines.
        if (lines.size() - next < static_cast<size_t>(count) * kLinesPerRecord)
            return false;
        table.clear();
        for (int32_t i = 0; i < count; ++i) {
            CRecordTable::CRecord record;
            record.m_Name = WithoutControlCharacters(lines[next++]);
            record.m_Score = ReadNumber(lines[next++]);
            record.m_Level = WithoutControlCharacters(lines[next++]);
            record.m_StarMedal = ReadNumber(lines[next++]);
            record.m_FishMedal = ReadNumber(lines[next++]);
            record.m_SunMedal = ReadNumber(lines[next++]);
            record.m_Crown = ReadNumber(lines[next++]) != 0;
            table.push_back(std::move(record));
        }
        return true;
    }

}

std::string BuildTransferText(
    std::list<CRecordTable::CRecord> const& queue, std::vector<CRecordTable::CRecord> const& local, uint64_t now)
{
    std::string text;
    AppendLine(text, static_cast<int64_t>(queue.size()));
    for (CRecordTable::CRecord const& record : queue) {
        AppendRecord(text, record);
        // Queued games have this eighth line; the local records further down have only the seven.
        AppendLine(text, AgeInMinutes(now, record.GetDate()));
    }
    // Each player once, with the first (best) unsent record of the table.
    std::set<std::string> names;
    std::vector<CRecordTable::CRecord const*> best;
    for (CRecordTable::CRecord const& record : local) {
        // The sent test comes first, so a sent record does not use up its player's name. If a
        // player's 500 is already sent and the 300 is not, the 300 goes out. Placeholders are
        // marked as sent and never get in.
        if (!record.m_Sended && names.insert(record.m_Name).second)
            best.push_back(&record);
    }
    AppendLine(text, static_cast<int64_t>(best.size()));
    for (CRecordTable::CRecord const* record : best)
        AppendRecord(text, *record);
    return text;
}

std::string EncodeTransferText(std::string const& text, uint8_t key)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    for (uint8_t& byte : bytes)
        byte ^= key;
    std::string base64;
    EncodeBase64Bytes(base64, bytes.data(), bytes.size());
    std::string escaped;
    for (char c : base64) {
        // In form data a bare "+" is read as a space, which would damage the Base64.
        if (c == '+')
            escaped += "%2B";
        else
            escaped += c;
    }
    return escaped;
}

std::string DecodeTransferText(std::string const& encoded, uint8_t key)
{
    std::string base64;
    for (size_t i = 0; i < encoded.size(); ++i) {
        // Near the end compare looks at fewer than three characters and simply finds no match. On
        // a match, i += 2 and the loop's own step skip the whole escape.
        if (encoded.compare(i, 3, "%2B") == 0) {
            base64 += '+';
            i += 2;
        } else {
            base64 += encoded[i];
        }
    }
    std::vector<uint8_t> bytes;
    DecodeBase64Buffer(base64.data(), base64.size(), bytes);
    std::string text;
    for (uint8_t byte : bytes)
        text += static_cast<char>(byte ^ key);
    // XOR with the same key a second time restores the original byte.
    return text;
}

bool ParseRecordReply(
    std::string const& reply, std::vector<CRecordTable::CRecord>& daily, std::vector<CRecordTable::CRecord>& global)
{
    if (reply.size() > kMaxReply)
        return false;
    std::vector<std::string> lines;
    if (!SplitLines(reply, lines))
        return false;
    // Both tables are parsed into locals and moved out only after the last check, so a bad second
    // table cannot leave the caller with a new first one.
    std::vector<CRecordTable::CRecord> newDaily;
    std::vector<CRecordTable::CRecord> newGlobal;
    size_t next = 0;
    if (!ReadTable(lines, next, newDaily) || !ReadTable(lines, next, newGlobal))
        return false;
    // Only empty lines may follow the two tables.
    if (!std::all_of(lines.begin() + static_cast<std::ptrdiff_t>(next), lines.end(),
            [](std::string const& line) { return line.empty(); }))
        return false;
    daily = std::move(newDaily);
    global = std::move(newGlobal);
    return true;
}

}
