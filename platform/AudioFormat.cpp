/*
 * Decides which PCM layouts can be mixed and counts a sound's whole frames from its bytes.
 */
#include "platform/AudioFormat.h"

namespace plat {

bool AudioFormat::IsPlayable() const
{
    return (m_Channels == 1 || m_Channels == 2) && (m_BitsPerSample == 8 || m_BitsPerSample == 16)
        && m_SampleRate >= 100 && m_SampleRate <= 100000;
}

bool AudioFormat::operator==(AudioFormat const& other) const
{
    return m_Channels == other.m_Channels && m_SampleRate == other.m_SampleRate
        && m_BitsPerSample == other.m_BitsPerSample;
}

int64_t AudioData::FrameCount() const
{
    int const blockAlign = m_Format.BlockAlign();
    // With 4-byte frames, 10 bytes hold 2 frames; a block align of zero gives 0.
    return blockAlign > 0 ? static_cast<int64_t>(m_Bytes.size() / blockAlign) : 0;
}

}
