/*
 * Decodes the bytes left by the crash handler into a CrashRecord, and the text of its memory map
 * into a list of mappings. A record is an eight-character signature followed by fields, each with
 * a 4-byte tag, a 4-byte length and the value. Platform tags fill their own members, and
 * application tags are kept as raw bytes for Field, Fields and Flag to look up.
 */
#include "engine/support/CrashRecord.h"

#include "platform/CrashHandler.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace Engine {

namespace {

    uint32_t Read32(char const* bytes)
    {
        // Going through unsigned char keeps bytes above 0x7F from being sign-extended, and joining
        // single bytes, lowest first, needs no alignment. The caller makes sure that four bytes
        // are there.
        auto const* b = reinterpret_cast<unsigned char const*>(bytes);
        return uint32_t{ b[0] } | uint32_t{ b[1] } << 8 | uint32_t{ b[2] } << 16 | uint32_t{ b[3] } << 24;
    }

    uint64_t Read64(char const* bytes)
    {
        return uint64_t{ Read32(bytes) } | uint64_t{ Read32(bytes + 4) } << 32;
    }

    std::vector<uint64_t> Words(std::string const& bytes)
    {
        std::vector<uint64_t> words;
        // An incomplete word at the end is dropped: 20 bytes give two words.
        for (size_t i = 0; i + 8 <= bytes.size(); i += 8)
            words.push_back(Read64(bytes.data() + i));
        return words;
    }

}

std::string CrashRecord::Field(uint32_t tag) const
{
    auto found = m_Application.find(tag);
    return found == m_Application.end() ? std::string() : found->second;
}

std::vector<std::string> CrashRecord::Fields(uint32_t tag) const
{
    std::vector<std::string> fields;
    auto range = m_Application.equal_range(tag);
    for (auto field = range.first; field != range.second; ++field)
        fields.push_back(field->second);
    return fields;
}

bool CrashRecord::Flag(uint32_t tag, bool otherwise) const
{
    auto found = m_Application.find(tag);
    // A field that is present but empty counts as missing, which also keeps the first byte from
    // being read where there is none.
    return found == m_Application.end() || found->second.empty() ? otherwise : found->second[0] != 0;
}

bool ParseCrashRecord(std::string const& bytes, CrashRecord& record)
{
    // Starting afresh keeps fields of an earlier parse out. After a false result the record may
    // still hold the fields read before the cut.
    record = CrashRecord();
    // Input shorter than the signature compares unequal, so it is refused here too.
    if (bytes.compare(0, 8, "FWCRASH1") != 0)
        return false;
    size_t position = 8;
    while (position < bytes.size()) {
        if (bytes.size() - position < 8)
            return false;
        uint32_t tag = Read32(bytes.data() + position);
        uint32_t count = Read32(bytes.data() + position + 4);
        position += 8;
        // A record cut short by the crash keeps what it holds.
        std::string value = bytes.substr(position, count);
        // Advancing by the bytes obtained, not by the stated count, ends the loop exactly at the
        // end of a shortened last field.
        position += value.size();
        switch (tag) {
        case plat::CRASH_SIGNAL:
            record.m_Signal = value.size() >= 4 ? static_cast<int32_t>(Read32(value.data())) : 0;
            break;
        case plat::CRASH_SIGNAL_CODE:
            record.m_SignalCode = value.size() >= 4 ? static_cast<int32_t>(Read32(value.data())) : 0;
            break;
        case plat::CRASH_FAULT_ADDRESS: record.m_FaultAddress = value.size() >= 8 ? Read64(value.data()) : 0; break;
        case plat::CRASH_THREAD: record.m_Thread = value.size() >= 8 ? Read64(value.data()) : 0; break;
        case plat::CRASH_REGISTERS: record.m_Registers = Words(value); break;
        case plat::CRASH_BACKTRACE: record.m_Backtrace = Words(value); break;
        case plat::CRASH_FRAME_WALK: {
            std::vector<uint64_t> words = Words(value);
            // Words come in pairs, so an odd last one is left out; writing the test as i + 1 keeps
            // it right for an empty list, where size() - 1 would wrap.
            for (size_t i = 0; i + 1 < words.size(); i += 2)
                record.m_FrameWalk.emplace_back(words[i], words[i + 1]);
            break;
        }
        case plat::CRASH_MAPS: record.m_Maps = value; break;
        case plat::CRASH_PROGRAM: record.m_Program = value; break;
        case plat::CRASH_EXCEPTION: record.m_Exception = value; break;
        case plat::CRASH_STATE_TEXT: record.m_StateText = value; break;
        case plat::CRASH_FOLDER: record.m_Folder = value; break;
        default:
            // Lower tags without a case above are skipped, so an unknown platform field does not
            // stop the parse.
            if (tag >= plat::CRASH_APPLICATION)
                record.m_Application.emplace(tag, value);
            break;
        }
    }
    return true;
}

std::vector<MemoryMapping> ParseMemoryMaps(std::string const& text)
{
    std::vector<MemoryMapping> mappings;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // start-end perms offset dev inode [path]
        char const* next = line.c_str();
        char* end = nullptr;
        MemoryMapping mapping;
        // For "00400000-00452000 r-xp 00001000 08:02 1735 /usr/lib/a b.so" this gives start
        // 0x400000, end 0x452000, file offset 0x1000 and the path "/usr/lib/a b.so". A line whose
        // address range does not parse is passed over.
        mapping.m_Start = std::strtoull(next, &end, 16);
        if (end == next || *end != '-')
            continue;
        next = end + 1;
        mapping.m_End = std::strtoull(next, &end, 16);
        if (end == next || *end != ' ')
            continue;
        next = std::strchr(end + 1, ' ');
        if (!next)
            continue;
        mapping.m_FileOffset = std::strtoull(next + 1, &end, 16);
        // Skip the device and the inode to the path.
        int fields = 0;
        char const* cursor = end;
        while (*cursor && fields < 2) {
            while (*cursor == ' ')
                ++cursor;
            while (*cursor && *cursor != ' ')
                ++cursor;
            ++fields;
        }
        while (*cursor == ' ')
            ++cursor;
        // The rest of the line is taken whole, so blanks inside a path survive; an anonymous
        // mapping gets an empty path.
        mapping.m_Path = cursor;
        mappings.push_back(mapping);
    }
    return mappings;
}

}
