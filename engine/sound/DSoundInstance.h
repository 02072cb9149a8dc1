#pragma once

#include "engine/sound/SoundInstance.h"

#include <cstdint>
#include <memory>

namespace plat {
class AudioBuffer;
}

namespace Engine {

class DSoundManager;

// The sound manager's playing sound: a duplicate of the sound id's buffer with
// its own position, volume, pan and frequency. Without a buffer it is silent:
// it takes every call and plays nothing.
class DSoundInstance : public SoundInstance {
public:
    DSoundInstance(DSoundManager* soundManager, std::unique_ptr<plat::AudioBuffer> soundBuffer);
    ~DSoundInstance() override;

    void Release() override;
    void SetBaseVolume(double volume) override;
    void SetBasePan(int pan) override;
    void AdjustPitch(double steps) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsReleased() override;
    double GetVolume() override;

    // Gives the buffer base volume x volume x the manager's volume.
    void RehupVolume();
    // Gives the buffer base pan + pan, clamped to -10000..10000.
    void RehupPan();

private:
    friend class DSoundManager;

    DSoundManager* m_SoundManager = nullptr;
    std::unique_ptr<plat::AudioBuffer> m_SoundBuffer;
    bool m_AutoRelease = false;
    bool m_HasPlayed = false;
    bool m_ReleaseFlag = false;
    int m_BasePan = 0;
    double m_BaseVolume = 1.0;
    int m_Pan = 0;
    double m_Volume = 1.0;
    uint32_t m_DefaultFrequency = 44100;
};

// A linear volume as hundredths of a decibel: (log10(9 v + 1) - 1) x 2333,
// truncated; below -2000 it is silence (-10000). v is clamped to 0..1 first.
int VolumeToDB(double volume);

// The frequency that moves a sound of the given frequency by a number of
// semitones, clamped to 100..100000 Hz.
uint32_t AdjustedFrequency(uint32_t defaultFrequency, double steps);

}
