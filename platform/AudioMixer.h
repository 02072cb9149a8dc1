#pragma once

#include "platform/AudioVoice.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace plat {

// A sum of voices into 16 bits: unchanged up to three quarters of full scale,
// bent smoothly above toward full scale and never reaching it; odd, and
// monotonic.
int16_t SaturateMix(int64_t value);

// Our software mixer: sound buffers and streams (up to kMaxVoices of them exist
// at once) mixed into 16-bit stereo at 44,100 Hz. Every voice is resampled from
// its own frequency with linear interpolation, given its volume and pan, summed
// in 32 bits and saturated softly once (SaturateMix), so that effects playing
// together never clip flat. The audio device calls Mix from its thread;
// buffers and streams are changed from others, so all of it is guarded by one lock.
class AudioMixer {
public:
    static constexpr int kMaxVoices = 512;

    AudioMixer();
    AudioMixer(AudioMixer const&) = delete;
    AudioMixer& operator=(AudioMixer const&) = delete;

    // Writes the next frames of the mix, scaled by masterGain (0..1).
    void Mix(int16_t* output, int frames, double masterGain);

private:
    friend class AudioBuffer;
    friend class AudioStream;

    // Takes a free voice for a sound buffer (data) or a stream (source) of the
    // format, stopped at its start; its index, or -1 when all are taken. Both
    // take the lock.
    int AllocateVoice(std::shared_ptr<AudioData const> data, AudioStreamSource* source, AudioFormat const& format);
    void FreeVoice(int index);
    // The index of a free voice, now in use and reset; -1 when all are taken.
    // The caller holds the lock.
    int TakeFreeVoice();

    std::mutex m_Lock;
    std::vector<AudioVoice> m_Voices;
    std::vector<int32_t> m_Accumulator;
};

// From now on every mixer leaves its streams (the music) out of the mix. One
// store of a lock-free flag: the crash handler calls it, so the music stops
// while the crash window shows.
void SilenceStreams();

}
