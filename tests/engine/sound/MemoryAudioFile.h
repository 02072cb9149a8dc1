/*
 * Serves a block of bytes through the platform's file interface, so that readers can be tested
 * without a disk. Read and Seek share one position, which may lie beyond the end but never before
 * the start.
 */
#pragma once

#include "platform/AudioFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

// An AudioFile over bytes in memory, for the readers' tests and fuzz targets.
class MemoryAudioFile : public plat::AudioFile {
public:
    // The bytes are copied, so the caller's buffer may go away afterwards.
    MemoryAudioFile(uint8_t const* data, size_t size)
        : m_Bytes(data, data + size)
    {
    }
    explicit MemoryAudioFile(std::vector<uint8_t> bytes)
        : m_Bytes(std::move(bytes))
    {
    }

    size_t Read(void* buffer, size_t size) override
    {
        // Seek can leave the position past the end. Returning here keeps the unsigned subtraction
        // below from wrapping around.
        if (size == 0 || m_Position >= static_cast<int64_t>(m_Bytes.size()))
            return 0;
        size_t const given = std::min(size, m_Bytes.size() - static_cast<size_t>(m_Position));
        std::memcpy(buffer, m_Bytes.data() + m_Position, given);
        m_Position += static_cast<int64_t>(given);
        return given;
    }
    bool Seek(int64_t offset, Origin origin) override
    {
        int64_t const base = origin == Origin::Start ? 0
            : origin == Origin::Current              ? m_Position
                                                     : static_cast<int64_t>(m_Bytes.size());
        // A target before the start is refused and the position stays as it was.
        if (base + offset < 0)
            return false;
        m_Position = base + offset;
        return true;
    }
    int64_t Tell() override { return m_Position; }

private:
    std::vector<uint8_t> m_Bytes;
    int64_t m_Position = 0;
};
