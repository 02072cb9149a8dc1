/*
 * Collects a crash record in a string that starts with an eight-character signature, then appends
 * fields of tag, length and value. Calls can be chained, and the fields stand in the order of the
 * calls.
 */
#pragma once

#include <cstdint>
#include <string>

// Builds a crash record's bytes the way the crash handler writes them.
class CrashRecordBytes {
public:
    CrashRecordBytes& Field(uint32_t tag, std::string const& value)
    {
        uint32_t head[2] = { tag, static_cast<uint32_t>(value.size()) };
        m_Bytes.append(reinterpret_cast<char const*>(head), sizeof(head));
        m_Bytes += value;
        return *this;
    }
    // Stores the four bytes as they lie in memory, so the value has the machine's byte order.
    CrashRecordBytes& Int32(uint32_t tag, int32_t value)
    {
        return Field(tag, std::string(reinterpret_cast<char const*>(&value), sizeof(value)));
    }
    std::string const& Bytes() const { return m_Bytes; }

private:
    std::string m_Bytes = "FWCRASH1";
};
