#pragma once

#include "platform/AudioMixer.h"

#include <cstdint>
#include <memory>

namespace plat {

// The process's sound output: the SDL audio device at 44,100 Hz, 16-bit stereo,
// fed by one AudioMixer. It is opened by the first user and closed when the
// last one lets go; every user plays on the same mixer. When no device can be
// opened the mixer still takes buffers and streams but nothing plays them, and
// IsOpen tells so; one line on standard error, the first time, says that
// sound is off and why. SDL_AUDIODRIVER=disk writes the mix to SDL_DISKAUDIOFILE.
class AudioDevice {
public:
    static std::shared_ptr<AudioDevice> Acquire();
    ~AudioDevice();
    AudioDevice(AudioDevice const&) = delete;
    AudioDevice& operator=(AudioDevice const&) = delete;

    bool IsOpen() const { return m_DeviceId != 0; }
    AudioMixer& GetMixer() { return m_Mixer; }

private:
    AudioDevice();

    AudioMixer m_Mixer;
    uint32_t m_DeviceId = 0;
    bool m_SubsystemStarted = false;
};

// The volume of everything the process plays, 0..1 (1 at start), in place of
// the system mixer's volume. Clamped.
void SetAudioMasterGain(double gain);
double GetAudioMasterGain();

}
