#pragma once

#include "platform/AudioFormat.h"

#include <cstdint>
#include <memory>

namespace plat {

class AudioMixer;

// A sound held whole in memory and played on the mixer, with the controls of a
// DirectSound buffer: volume in hundredths of a decibel (0 full, -10000 silent),
// pan (-10000 left only, 0 centre, 10000 right only; the other side is lowered
// by the pan's value in hundredths of a decibel), playback frequency, looping,
// stop, play position and play state. A duplicate shares the samples and has
// its own position and controls. Every call is safe against the audio thread.
class AudioBuffer {
public:
    // A buffer of the sound on the mixer; null when the sound's layout cannot be
    // played or the mixer has no free voice.
    static std::unique_ptr<AudioBuffer> Create(AudioMixer& mixer, std::shared_ptr<AudioData const> data);
    ~AudioBuffer();
    AudioBuffer(AudioBuffer const&) = delete;
    AudioBuffer& operator=(AudioBuffer const&) = delete;

    // A buffer sharing this one's samples, with the same volume, pan and
    // frequency, stopped at position 0; null when the mixer has no free voice.
    std::unique_ptr<AudioBuffer> Duplicate() const;

    AudioData const& GetData() const { return *m_Data; }

    // Clamped to -10000..0.
    void SetVolume(int hundredthsOfDecibel);
    // Clamped to -10000..10000.
    void SetPan(int pan);
    // Frames a second, clamped to 100..100000; the sound's own rate at first.
    void SetFrequency(uint32_t frequency);
    uint32_t GetFrequency() const;

    // Plays on from the current position; a buffer that is not looping stops at its end
    // and goes back to position 0.
    void Play(bool looping);
    void Stop();
    // The play position in bytes; beyond the end it is the end.
    void SetCurrentPosition(uint32_t bytes);
    bool IsPlaying() const;

private:
    AudioBuffer(AudioMixer& mixer, std::shared_ptr<AudioData const> data, int voice);

    AudioMixer& m_Mixer;
    std::shared_ptr<AudioData const> m_Data;
    int m_Voice = -1;
};

}
