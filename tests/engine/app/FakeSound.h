#pragma once

#include "engine/sound/MusicInterface.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundManager.h"

#include <memory>
#include <vector>

// Stand-ins for the sound manager and the music player that write down what
// the application asks of them.
class FakeSoundInstance : public Engine::SoundInstance {
public:
    void Release() override { m_Released = true; }
    void SetBaseVolume(double volume) override { }
    void SetBasePan(int pan) override { }
    void AdjustPitch(double steps) override { }
    void SetVolume(double volume) override { }
    void SetPan(int pan) override { m_Pan = pan; }
    bool Play(bool looping, bool autoRelease) override
    {
        m_Played = true;
        m_Looping = looping;
        m_AutoRelease = autoRelease;
        return true;
    }
    void Stop() override { }
    bool IsPlaying() override { return m_Played; }
    bool IsReleased() override { return m_Released; }
    double GetVolume() override { return 1.0; }

    int m_Pan = 0;
    bool m_Played = false;
    bool m_Looping = false;
    bool m_AutoRelease = false;
    bool m_Released = false;
};

class FakeSoundManager : public Engine::SoundManager {
public:
    bool Initialized() override { return true; }
    int LoadSound(std::string const& fileName) override { return -1; }
    bool LoadSound(unsigned int id, std::string const& fileName) override { return false; }
    void ReleaseSound(unsigned int id) override { }
    void SetVolume(double volume) override { m_Volumes.push_back(volume); }
    bool SetBaseVolume(unsigned int id, double volume) override { return true; }
    bool SetBasePan(unsigned int id, int pan) override { return true; }
    Engine::SoundInstance* GetSoundInstance(unsigned int id) override
    {
        if (id > 255)
            return nullptr;
        m_Instances.push_back(std::make_unique<FakeSoundInstance>());
        return m_Instances.back().get();
    }
    void ReleaseSounds() override { }
    void ReleaseChannels() override { }
    double GetMasterVolume() override { return m_MasterVolume; }
    void SetMasterVolume(double volume) override { m_MasterVolume = volume; }
    void SetCooperativeWindow(bool isWindowed) override { }
    void StopAllSounds() override { ++m_StopAllCount; }
    int GetFreeSoundId() override { return 0; }
    int GetNumSounds() override { return 0; }

    std::vector<double> m_Volumes;
    double m_MasterVolume = 1.0;
    int m_StopAllCount = 0;
    std::vector<std::unique_ptr<FakeSoundInstance>> m_Instances;
};

class FakeMusic : public Engine::MusicInterface {
public:
    void StopAllMusic() override { ++m_StopAllCount; }
    void SetVolume(double volume) override { m_Volumes.push_back(volume); }
    void Update() override { ++m_UpdateCount; }

    std::vector<double> m_Volumes;
    int m_StopAllCount = 0;
    int m_UpdateCount = 0;
};
