/*
 * Serves a sound in memory as a stream of 16-bit frames, and does the reverse by decoding a whole
 * source into memory. AudioMemorySource keeps a frame position that Read advances and Seek sets,
 * widening 8-bit samples on the way out. DecodeWholeSource pulls chunks until the claimed length
 * is reached and hands over the result just on success.
 */
#include "platform/AudioStreamSource.h"

#include <algorithm>
#include <cstring>

namespace plat {

AudioMemorySource::AudioMemorySource(std::shared_ptr<AudioData const> data)
    : m_Data(std::move(data))
{
}

AudioFormat AudioMemorySource::GetFormat() const
{
    AudioFormat format = m_Data->m_Format;
    // Describes what Read gives, not what is stored: 8-bit data is reported as 16-bit.
    format.m_BitsPerSample = 16;
    return format;
}

int64_t AudioMemorySource::GetLengthFrames() const
{
    return m_Data->FrameCount();
}

int64_t AudioMemorySource::Read(int16_t* frames, int64_t count)
{
    int64_t const given = std::min(count, GetLengthFrames() - m_Position);
    if (given <= 0)
        return 0;
    AudioFormat const& format = m_Data->m_Format;
    // The offset uses the stored layout: frame 10 of 8-bit stereo starts at byte 20, though it
    // leaves as 4 bytes.
    ConvertSamplesTo16Bit(m_Data->m_Bytes.data() + m_Position * format.BlockAlign(), format.m_BitsPerSample,
        given * format.m_Channels, frames);
    m_Position += given;
    return given;
}

bool AudioMemorySource::Seek(int64_t frame)
{
    // The length itself is a valid target; the next Read then gives 0.
    if (frame < 0 || frame > GetLengthFrames())
        return false;
    m_Position = frame;
    return true;
}

void ConvertSamplesTo16Bit(uint8_t const* bytes, int bitsPerSample, int64_t sampleCount, int16_t* samples)
{
    if (bitsPerSample == 16) {
        std::memcpy(samples, bytes, static_cast<size_t>(sampleCount) * 2);
        return;
    }
    // Unsigned 0, 128 and 255 become -32768, 0 and 32512.
    for (int64_t i = 0; i < sampleCount; ++i)
        samples[i] = static_cast<int16_t>((bytes[i] - 128) * 256);
}

bool DecodeWholeSource(AudioStreamSource& source, AudioData& sound)
{
    AudioFormat const format = source.GetFormat();
    int64_t const length = source.GetLengthFrames();
    if (!format.IsPlayable() || format.m_BitsPerSample != 16 || length < 0)
        return false;

    // The claimed length only reserves room: what is kept is what decodes, so a
    // header that claims more than the file holds costs no memory.
    constexpr int64_t kChunkFrames = 4096;
    int64_t const blockAlign = format.BlockAlign();
    std::vector<uint8_t> bytes;
    // Reserves for at most 4,194,304 frames, 16 MiB in stereo; longer sounds grow as they decode.
    bytes.reserve(static_cast<size_t>(std::min<int64_t>(length, 1 << 22) * blockAlign));
    int64_t decoded = 0;
    while (decoded < length) {
        int64_t const want = std::min(kChunkFrames, length - decoded);
        bytes.resize(static_cast<size_t>((decoded + want) * blockAlign));
        int64_t const got = source.Read(reinterpret_cast<int16_t*>(bytes.data() + decoded * blockAlign), want);
        // Ending before the claimed length is a failure too, and sound is left untouched.
        if (got <= 0)
            return false;
        // Read may give less than asked; the next round continues right behind what came.
        decoded += got;
    }
    bytes.resize(static_cast<size_t>(decoded * blockAlign));
    sound.m_Format = format;
    sound.m_Bytes = std::move(bytes);
    return true;
}

}
