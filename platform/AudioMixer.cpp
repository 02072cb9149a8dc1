/*
 * Adds up the voices in use in a 32-bit accumulator, then scales each sum by the master gain and
 * bends it into 16 bits with SaturateMix. The voice table gets its full size at construction, so
 * an index from AllocateVoice keeps its slot until FreeVoice. Mixing, allocating and freeing take
 * the same lock, while the flag that silences streams is atomic and needs none.
 */
#include "platform/AudioMixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace plat {

int16_t SaturateMix(int64_t value)
{
    // Up to three quarters of full scale the sum passes unchanged; above, it
    // bends smoothly (with the slope it had) toward full scale, the way an
    // analogue stage saturates, and never flattens at it.
    constexpr int64_t kKnee = 24576;
    constexpr double kRoom = 32766.0 - kKnee;
    int64_t const magnitude = value < 0 ? -value : value;
    if (magnitude <= kKnee)
        return static_cast<int16_t>(value);
    // A sum of 40960 is 16384 over the knee: 24576 + 8190 * tanh(2.0005) is about 32471.7, so
    // 32471 goes out.
    double const bent = kKnee + kRoom * std::tanh(static_cast<double>(magnitude - kKnee) / kRoom);
    auto const shown = static_cast<int16_t>(std::min(std::floor(bent), 32766.0));
    return value < 0 ? static_cast<int16_t>(-shown) : shown;
}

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
    // 512 voices at full scale and unit gain add up to 16,777,216 at most, far inside 32 bits.
    m_Accumulator.assign(static_cast<size_t>(frames) * kAudioOutputChannels, 0);
    bool const streamsSilenced = sStreamsSilenced.load();
    for (AudioVoice& voice : m_Voices) {
        // A silenced stream is not decoded either, so its position stands still.
        if (voice.m_InUse && !(streamsSilenced && voice.m_Source))
            voice.Mix(m_Accumulator.data(), frames);
    }
    // 16.16 fixed point: 0.5 becomes 32768. The product below is 64-bit, so it cannot overflow.
    int64_t const master = static_cast<int64_t>(std::clamp(masterGain, 0.0, 1.0) * 65536.0 + 0.5);
    for (size_t i = 0; i < m_Accumulator.size(); ++i) {
        output[i] = SaturateMix((m_Accumulator[i] * master) >> 16);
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
    // The lock waits for a running mix, so after the return no mix reads the voice's old data or
    // source.
    m_Voices[index] = AudioVoice();
}

}
