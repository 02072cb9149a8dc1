/*
 * Turns the raw bytes of an archive into a checked list of entries. A bounds-checked cursor
 * unscrambles the header and the directory field by field; the entries' data is not read here,
 * only its place is worked out. Offsets are first counted from the start of the data, because that
 * start is known only when the directory has ended. The caller's list is filled in one step at the
 * very end, so a refused archive leaves it empty.
 */
#include "engine/support/pak/PakFormat.h"

namespace {

// Reads unscrambled fields from the mapped archive; a field that does not fit in
// the file fails and leaves the cursor where it was.
class PakCursor {
public:
    PakCursor(uint8_t const* data, size_t size)
        : m_Data(data)
        , m_Size(size)
    {
    }

    size_t GetPosition() const { return m_Position; }
    bool AtEnd() const { return m_Position >= m_Size; }

    bool ReadBytes(void* out, size_t count)
    {
        // m_Position never exceeds m_Size, so the subtraction cannot wrap, as a sum of position
        // and count could.
        if (count > m_Size - m_Position)
            return false;
        auto* bytes = static_cast<uint8_t*>(out);
        for (size_t i = 0; i < count; ++i)
            bytes[i] = m_Data[m_Position + i] ^ kPakScrambleByte;
        m_Position += count;
        return true;
    }

    bool ReadByte(uint8_t& value) { return ReadBytes(&value, 1); }

    bool ReadUInt32(uint32_t& value)
    {
        uint8_t bytes[4];
        if (!ReadBytes(bytes, sizeof(bytes)))
            return false;
        value = 0;
        // Starts at the last byte, the highest: C0 4A C0 BA becomes 0xBAC04AC0.
        for (int i = 3; i >= 0; --i)
            value = value << 8 | bytes[i];
        return true;
    }

    bool ReadUInt64(uint64_t& value)
    {
        uint32_t low = 0;
        uint32_t high = 0;
        // Both halves must be there before the first is read, or a failure would leave the cursor
        // between them.
        if (m_Size - m_Position < 8 || !ReadUInt32(low) || !ReadUInt32(high))
            return false;
        value = static_cast<uint64_t>(high) << 32 | low;
        return true;
    }

private:
    uint8_t const* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Position = 0;
};

}

bool ReadPakDirectory(uint8_t const* data, size_t size, std::vector<PakRecord>& records, std::string& error)
{
    records.clear();
    std::vector<PakRecord> read;
    if (size > kPakMaxArchiveSize) {
        error = "the archive is larger than 2 GB";
        return false;
    }
    PakCursor cursor(data, size);
    uint32_t magic = 0;
    uint32_t version = 0;
    if (!cursor.ReadUInt32(magic) || !cursor.ReadUInt32(version)) {
        error = "the file is too short for an archive header";
        return false;
    }
    if (magic != kPakMagic) {
        error = "the file is not a pak archive (wrong magic number)";
        return false;
    }
    if (version != kPakVersion) {
        error = "unknown archive version " + std::to_string(version);
        return false;
    }

    // A directory without its end marker ends with the file; its entries then
    // have no data area and must be empty.
    int64_t dataOffset = 0;
    uint8_t flags = 0;
    while (cursor.ReadByte(flags) && !(flags & kPakEndOfDirectory)) {
        PakRecord record;
        uint8_t nameLength = 0;
        uint32_t entrySize = 0;
        // Room for the longest name a length byte can state; the name is cut to its real length
        // below.
        record.m_FileName.resize(kPakMaxNameLength);
        bool const complete = cursor.ReadByte(nameLength) && cursor.ReadBytes(record.m_FileName.data(), nameLength)
            && cursor.ReadUInt32(entrySize) && cursor.ReadUInt64(record.m_FileTime);
        if (!complete) {
            error = "directory record " + std::to_string(read.size() + 1) + " is cut off by the end of the file";
            return false;
        }
        record.m_FileName.resize(nameLength);
        record.m_Size = static_cast<int32_t>(entrySize);
        if (record.m_Size < 0) {
            error = "entry " + record.m_FileName + " has a negative size";
            return false;
        }
        // Summed in 64 bits, so the check itself cannot overflow.
        if (dataOffset + record.m_Size > static_cast<int64_t>(kPakMaxArchiveSize)) {
            error = "the entry sizes overflow 32 bits at " + record.m_FileName;
            return false;
        }
        // Sizes 100, 50 and 0 give the offsets 0, 100 and 150.
        record.m_StartPos = static_cast<int32_t>(dataOffset);
        dataOffset += record.m_Size;
        read.push_back(std::move(record));
    }

    int64_t const dataStart = static_cast<int64_t>(cursor.GetPosition());
    for (PakRecord& record : read) {
        if (dataStart + record.m_StartPos + record.m_Size > static_cast<int64_t>(size)) {
            error = "entry " + record.m_FileName + " lies past the end of the file";
            return false;
        }
        // The check above keeps the new position within size, which is at most kPakMaxArchiveSize,
        // so it fits 32 bits.
        record.m_StartPos += static_cast<int32_t>(dataStart);
    }
    records = std::move(read);
    return true;
}

uint64_t FileTimeFromUnixSeconds(int64_t seconds)
{
    // FILETIME counts 100-ns intervals from 1601-01-01, 11644473600 s before 1970.
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
    constexpr int64_t kIntervalsPerSecond = 10'000'000;
    int64_t const since1601 = seconds + kSecondsFrom1601To1970;
    // Second 0 of 1970 becomes 116444736000000000; times up to the start of 1601 become 0, as the
    // result is unsigned.
    return since1601 <= 0 ? 0 : static_cast<uint64_t>(since1601) * kIntervalsPerSecond;
}
