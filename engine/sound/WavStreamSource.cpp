/*
 * Plays the samples of an opened WAV file on demand: Open checks the header and notes where the
 * samples begin, Read unscrambles and widens the next stretch, and Seek jumps to a frame. Lengths
 * and positions count frames of the file's own format, and m_Position has to keep step with the
 * file's read position.
 */
#include "engine/sound/WavStreamSource.h"

#include <algorithm>

namespace Engine {

std::unique_ptr<WavStreamSource> WavStreamSource::Open(std::unique_ptr<plat::AudioFile> file)
{
    WavHeader header;
    if (!file || !ReadWavHeader(*file, header))
        return nullptr;
    int64_t const dataStart = file->Tell();
    return std::unique_ptr<WavStreamSource>(new WavStreamSource(std::move(file), header, dataStart));
}

WavStreamSource::WavStreamSource(std::unique_ptr<plat::AudioFile> file, WavHeader const& header, int64_t dataStart)
    : m_File(std::move(file))
    , m_Header(header)
    , m_DataStart(dataStart)
{
}

plat::AudioFormat WavStreamSource::GetFormat() const
{
    // Read delivers 16-bit samples whatever the file holds; m_Header keeps the file's own depth,
    // which the byte offsets are computed from.
    plat::AudioFormat format = m_Header.m_Format;
    format.m_BitsPerSample = 16;
    return format;
}

int64_t WavStreamSource::GetLengthFrames() const
{
    return m_Header.m_DataSize / m_Header.m_Format.BlockAlign();
}

int64_t WavStreamSource::Read(int16_t* frames, int64_t count)
{
    int64_t const wanted = std::min(count, GetLengthFrames() - m_Position);
    if (wanted <= 0)
        return 0;
    int const blockAlign = m_Header.m_Format.BlockAlign();
    m_Scratch.resize(static_cast<size_t>(wanted * blockAlign));
    int64_t const got = static_cast<int64_t>(m_File->Read(m_Scratch.data(), m_Scratch.size())) / blockAlign;
    if (got <= 0)
        return -1; // the file ends before its data chunk does
    // The key belongs to the stored bytes, so it has to come off before they are widened.
    if (m_Header.m_Key != 0) {
        for (uint8_t& byte : m_Scratch)
            byte ^= m_Header.m_Key;
    }
    plat::ConvertSamplesTo16Bit(
        m_Scratch.data(), m_Header.m_Format.m_BitsPerSample, got * m_Header.m_Format.m_Channels, frames);
    m_Position += got;
    return got;
}

bool WavStreamSource::Seek(int64_t frame)
{
    // The end itself is a valid target, after which Read returns 0; a refused seek leaves
    // m_Position alone.
    if (frame < 0 || frame > GetLengthFrames()
        || !m_File->Seek(m_DataStart + frame * m_Header.m_Format.BlockAlign(), plat::AudioFile::Origin::Start))
        return false;
    m_Position = frame;
    return true;
}

}
