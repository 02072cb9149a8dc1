/*
 * Controls one voice of the mixer for each buffer. The buffer keeps only the voice's index and a
 * share of the samples; volume, pan, frequency, position and play state live in the mixer's voice
 * table, so the methods that read or change them take the mixer's lock first. The voice is claimed
 * by Create or Duplicate and given back by the destructor, so the mixer must outlive its buffers.
 */
#include "platform/AudioBuffer.h"

#include "platform/AudioMixer.h"

#include <algorithm>

namespace plat {

std::unique_ptr<AudioBuffer> AudioBuffer::Create(AudioMixer& mixer, std::shared_ptr<AudioData const> data)
{
    if (!data || !data->m_Format.IsPlayable())
        return nullptr;
    int const voice = mixer.AllocateVoice(data, nullptr, data->m_Format);
    if (voice < 0)
        return nullptr;
    return std::unique_ptr<AudioBuffer>(new AudioBuffer(mixer, std::move(data), voice));
}

AudioBuffer::AudioBuffer(AudioMixer& mixer, std::shared_ptr<AudioData const> data, int voice)
    : m_Mixer(mixer)
    , m_Data(std::move(data))
    , m_Voice(voice)
{
}

AudioBuffer::~AudioBuffer()
{
    m_Mixer.FreeVoice(m_Voice);
}

std::unique_ptr<AudioBuffer> AudioBuffer::Duplicate() const
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    int const voice = m_Mixer.TakeFreeVoice();
    if (voice < 0)
        return nullptr;
    AudioVoice& copy = m_Mixer.m_Voices[voice];
    // Copying the whole voice brings the sound, format and controls along. The play state is then
    // reset, or a duplicate of a playing buffer would start sounding at once in mid-sound.
    copy = m_Mixer.m_Voices[m_Voice];
    copy.m_State = AudioVoice::State::Stopped;
    copy.m_Position = 0;
    copy.m_Looping = false;
    return std::unique_ptr<AudioBuffer>(new AudioBuffer(m_Mixer, m_Data, voice));
}

void AudioBuffer::SetVolume(int hundredthsOfDecibel)
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    AudioVoice& voice = m_Mixer.m_Voices[m_Voice];
    voice.m_Volume = std::clamp(hundredthsOfDecibel, -10000, 0);
    voice.UpdateGains();
}

void AudioBuffer::SetPan(int pan)
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    AudioVoice& voice = m_Mixer.m_Voices[m_Voice];
    voice.m_Pan = std::clamp(pan, -10000, 10000);
    voice.UpdateGains();
}

void AudioBuffer::SetFrequency(uint32_t frequency)
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    m_Mixer.m_Voices[m_Voice].m_Frequency = std::clamp<uint32_t>(frequency, 100, 100000);
}

uint32_t AudioBuffer::GetFrequency() const
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    return m_Mixer.m_Voices[m_Voice].m_Frequency;
}

void AudioBuffer::Play(bool looping)
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    AudioVoice& voice = m_Mixer.m_Voices[m_Voice];
    voice.m_Looping = looping;
    voice.m_State = AudioVoice::State::Playing;
}

void AudioBuffer::Stop()
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    // The position stays, so a later Play goes on from here; starting over takes
    // SetCurrentPosition(0).
    m_Mixer.m_Voices[m_Voice].m_State = AudioVoice::State::Stopped;
}

void AudioBuffer::SetCurrentPosition(uint32_t bytes)
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    AudioVoice& voice = m_Mixer.m_Voices[m_Voice];
    // The division rounds down to a whole frame: with 4-byte frames, byte 10 gives frame 2.
    int64_t const frame = std::min<int64_t>(bytes / voice.m_Format.BlockAlign(), m_Data->FrameCount());
    // The upper 32 bits hold the frame and the lower 32 the fraction between frames, here zero.
    voice.m_Position = uint64_t(frame) << 32;
}

bool AudioBuffer::IsPlaying() const
{
    std::lock_guard<std::mutex> lock(m_Mixer.m_Lock);
    return m_Mixer.m_Voices[m_Voice].m_State == AudioVoice::State::Playing;
}

}
