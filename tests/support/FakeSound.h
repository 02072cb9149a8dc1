#pragma once

#include "engine/sound/MusicInterface.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {

// Stand-ins for the sound manager and the music player without a device, that
// write down what the application and the resource manager ask of them.
class FakeSoundInstance : public SoundInstance {
public:
    void Release() override { m_Released = true; }
    void SetBaseVolume(double volume) override { }
    void SetBasePan(int pan) override { }
    void AdjustPitch(double steps) override { }
    void SetVolume(double volume) override { }
    void SetPan(int pan) override { m_Pan = pan; }
    bool Play(bool looping, bool autoRelease) override;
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

// A sound "loads" when its file exists (through the pak layer) with one of the
// extensions the real loader tries; base volumes and pans, the volumes set and
// the instances handed out are kept for the test to look at.
class FakeSoundManager : public SoundManager {
public:
    bool Initialized() override { return true; }
    int LoadSound(std::string const& fileName) override { return -1; }
    bool LoadSound(unsigned int id, std::string const& fileName) override;
    void ReleaseSound(unsigned int id) override { m_Loaded.erase(id); }
    void SetVolume(double volume) override { m_Volumes.push_back(volume); }
    bool SetBaseVolume(unsigned int id, double volume) override;
    bool SetBasePan(unsigned int id, int pan) override;
    // A new instance for every call on an id the manager has room for.
    SoundInstance* GetSoundInstance(unsigned int id) override;
    void ReleaseSounds() override { m_Loaded.clear(); }
    void ReleaseChannels() override { }
    double GetMasterVolume() override { return m_MasterVolume; }
    void SetMasterVolume(double volume) override { m_MasterVolume = volume; }
    void SetCooperativeWindow(bool isWindowed) override { }
    void StopAllSounds() override { ++m_StopAllCount; }
    int GetFreeSoundId() override;
    int GetNumSounds() override { return static_cast<int>(m_Loaded.size()); }

    static constexpr unsigned kMaxSounds = 256;

    std::map<unsigned int, std::string> m_Loaded;
    std::map<unsigned int, double> m_BaseVolumes;
    std::map<unsigned int, int> m_BasePans;
    std::vector<double> m_Volumes;
    double m_MasterVolume = 1.0;
    int m_StopAllCount = 0;
    std::vector<std::unique_ptr<FakeSoundInstance>> m_Instances;
    // The id of every instance handed out, in order.
    std::vector<unsigned int> m_Played;
};

class FakeMusic : public MusicInterface {
public:
    void StopAllMusic() override { ++m_StopAllCount; }
    void SetVolume(double volume) override { m_Volumes.push_back(volume); }
    void Update() override { ++m_UpdateCount; }

    std::vector<double> m_Volumes;
    int m_StopAllCount = 0;
    int m_UpdateCount = 0;
};

}
