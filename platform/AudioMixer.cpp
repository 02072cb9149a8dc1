#include "platform/AudioMixer.h"

#include <algorithm>
#include <atomic>

namespace plat {

AudioMixer::AudioMixer()
    : m_Voices(kMaxVoices)
{
}

namespace {
    std::atomic<bool> sStreamsSilenced{ false };
    static_assert(std::atomic<bool>::is_always_lock_free);
}

void SilenceStreams()
{
    sStreamsSilenced.store(true);
}

void AudioMixer::Mix(int16_t* output, int frames, double masterGain)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Accumulator.assign(static_cast<size_t>(frames) * kAudioOutputChannels, 0);
    bool const streamsSilenced = sStreamsSilenced.load();
    for (AudioVoice& voice : m_Voices) {
        if (voice.m_InUse && !(streamsSilenced && voice.m_Source))
            voice.Mix(m_Accumulator.data(), frames);
    }
    int64_t const master = static_cast<int64_t>(std::clamp(masterGain, 0.0, 1.0) * 65536.0 + 0.5);
    for (size_t i = 0; i < m_Accumulator.size(); ++i) {
        int64_t const value = (m_Accumulator[i] * master) >> 16;
        output[i] = static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767));
    }
}

int AudioMixer::AllocateVoice(
    std::shared_ptr<AudioData const> data, AudioStreamSource* source, AudioFormat const& format)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    int const index = TakeFreeVoice();
    if (index < 0)
        return -1;
    AudioVoice& voice = m_Voices[index];
    voice.m_Data = std::move(data);
    voice.m_Source = source;
    voice.m_Format = format;
    voice.m_Frequency = static_cast<uint32_t>(format.m_SampleRate);
    voice.UpdateGains();
    return index;
}

int AudioMixer::TakeFreeVoice()
{
    for (size_t i = 0; i < m_Voices.size(); ++i) {
        if (!m_Voices[i].m_InUse) {
            m_Voices[i] = AudioVoice();
            m_Voices[i].m_InUse = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void AudioMixer::FreeVoice(int index)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Voices[index] = AudioVoice();
}

}
