/*
 * Walks the chunks of a RIFF/WAVE file up to the samples, picking up format, freshness and key on
 * the way. ReadWavHeader leaves the file at the first sample byte and ReadWavSound reads on from
 * there, so nothing may move the file in between. The fmt, dep and xor chunks count only when they
 * stand before the data chunk, the order that WriteWav in SoundCache.cpp uses.
 */
#include "engine/sound/WavReader.h"

#include "engine/sound/SoundCache.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Engine {

namespace {

    bool ReadBytes(plat::AudioFile& file, void* bytes, size_t size)
    {
        return file.Read(bytes, size) == size;
    }

    bool ReadU16(plat::AudioFile& file, uint16_t& value)
    {
        uint8_t bytes[2];
        if (!ReadBytes(file, bytes, 2))
            return false;
        value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
        return true;
    }

    bool ReadU32(plat::AudioFile& file, uint32_t& value)
    {
        uint8_t bytes[4];
        if (!ReadBytes(file, bytes, 4))
            return false;
        // Each byte is widened to unsigned before the shift, so the top one cannot run into a sign
        // bit. The bytes 44 AC 00 00 give 0xAC44, which is 44100.
        value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
        return true;
    }

    bool ReadTag(plat::AudioFile& file, char const* expected)
    {
        char tag[4];
        return ReadBytes(file, tag, 4) && std::memcmp(tag, expected, 4) == 0;
    }

    bool ReadFormatChunk(plat::AudioFile& file, plat::AudioFormat& format)
    {
        uint16_t formatTag = 0, channels = 0, blockAlign = 0, bitsPerSample = 0;
        uint32_t sampleRate = 0, bytesPerSecond = 0;
        if (!ReadU16(file, formatTag) || !ReadU16(file, channels) || !ReadU32(file, sampleRate)
            || !ReadU32(file, bytesPerSecond) || !ReadU16(file, blockAlign) || !ReadU16(file, bitsPerSample))
            return false;
        // Other encodings are refused because the data bytes are used directly as samples.
        if (formatTag != 1)
            return false;
        format.m_Channels = channels;
        // Capped at 2^30 so that the value fits a positive int; 0xFFFFFFFF would otherwise become
        // -1.
        format.m_SampleRate = static_cast<int>(std::min<uint32_t>(sampleRate, 1u << 30));
        format.m_BitsPerSample = bitsPerSample;
        return true;
    }

    // A cache file names its source and that file's time when the cache was
    // written; a different time now means the cache is stale.
    bool SourceIsUnchanged(plat::AudioFile& file)
    {
        constexpr uint16_t kLongestName = 255;
        uint16_t length = 0;
        if (!ReadU16(file, length))
            return false;
        length = std::min(length, kLongestName);
        std::string name(length, '\0');
        uint32_t timeLow = 0, timeHigh = 0;
        if (!ReadBytes(file, name.data(), length) || !ReadU32(file, timeLow) || !ReadU32(file, timeHigh))
            return false;
        uint64_t now = 0;
        GetTheFileTime(name, now);
        // The writer stored the low half first. A source with no plain file gives 0 now and
        // matches a stored 0.
        return now == (uint64_t(timeHigh) << 32 | timeLow);
    }

}

bool ReadWavHeader(plat::AudioFile& file, WavHeader& header)
{
    int64_t const fileSize = file.Size();
    uint32_t riffSize = 0;
    // The 12 bytes are tag, size and tag. The RIFF size is read just to get past it; the limits
    // below come from the real file size.
    if (fileSize < 12 || !ReadTag(file, "RIFF") || !ReadU32(file, riffSize) || !ReadTag(file, "WAVE"))
        return false;

    while (file.Tell() < fileSize) {
        char id[4];
        uint32_t size = 0;
        if (!ReadBytes(file, id, 4) || !ReadU32(file, size))
            return false;
        // Kept so that the seek at the end of the loop lands on the next chunk however much of
        // this one was read, as with a fmt chunk longer than the 16 bytes used.
        int64_t const start = file.Tell();
        if (std::memcmp(id, "fmt ", 4) == 0) {
            // Fills header directly, so a failure further on can leave it partly set.
            if (!ReadFormatChunk(file, header.m_Format))
                return false;
        } else if (std::memcmp(id, "dep ", 4) == 0) {
            if (!SourceIsUnchanged(file))
                return false;
        } else if (std::memcmp(id, "xor ", 4) == 0) {
            if (!ReadBytes(file, &header.m_Key, 1))
                return false;
        } else if (std::memcmp(id, "data", 4) == 0) {
            // Keeps the size within the file, as ReadWavSound allocates a buffer that large. The
            // format is judged with what the earlier chunks gave.
            if (size > fileSize - start || !header.m_Format.IsPlayable())
                return false;
            header.m_DataSize = size;
            return file.Seek(start, plat::AudioFile::Origin::Start);
        }
        // Chunks of odd size are followed by a pad byte.
        if (!file.Seek(start + size + (size & 1), plat::AudioFile::Origin::Start))
            return false;
    }
    // The chunks ran out before any samples were found.
    return false;
}

bool ReadWavSound(plat::AudioFile& file, plat::AudioData& sound)
{
    WavHeader header;
    if (!ReadWavHeader(file, header))
        return false;
    std::vector<uint8_t> bytes(header.m_DataSize);
    if (!ReadBytes(file, bytes.data(), bytes.size()))
        return false;
    // A second XOR with the same key restores the samples: 0x10 was stored as 0x7B with key 0x6B,
    // and 0x7B ^ 0x6B is 0x10 again.
    if (header.m_Key != 0) {
        for (uint8_t& byte : bytes)
            byte ^= header.m_Key;
    }
    // Assigned only once every byte has been read, so a failure leaves sound as it was.
    sound.m_Format = header.m_Format;
    sound.m_Bytes = std::move(bytes);
    return true;
}

}
