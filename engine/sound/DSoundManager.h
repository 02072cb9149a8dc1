#pragma once

#include "engine/sound/SoundManager.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class AudioBuffer;
class AudioDevice;
struct AudioData;
}

namespace Engine {

class DSoundInstance;

// Whether a sound manager plays through the sound device or runs silent (the
// game's no-sound switch).
enum class SoundOutput { Silent, Device };

// The game's sound manager: each of the 256 sound ids holds one sound decoded
// whole, and up to 32 instances (duplicates sharing the id's samples) play at
// once on the channels. Without a sound device it works silently: loads report
// success without loading and instances play nothing.
class DSoundManager : public SoundManager {
public:
    static constexpr unsigned int kMaxSounds = 256;
    static constexpr int kMaxChannels = 32;

    explicit DSoundManager(SoundOutput output);
    ~DSoundManager() override;
    DSoundManager(DSoundManager const&) = delete;
    DSoundManager& operator=(DSoundManager const&) = delete;

    bool Initialized() override;
    int LoadSound(std::string const& fileName) override;
    // Tries the sound cache, then fileName + ".wav", ".ogg" and ".au"; a decoded
    // Ogg or Sun audio file is written to the cache. The id keeps the file name
    // even when every format fails.
    bool LoadSound(unsigned int id, std::string const& fileName) override;
    void ReleaseSound(unsigned int id) override;
    void SetVolume(double volume) override;
    bool SetBaseVolume(unsigned int id, double volume) override;
    bool SetBasePan(unsigned int id, int pan) override;
    SoundInstance* GetSoundInstance(unsigned int id) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    double GetMasterVolume() override;
    void SetMasterVolume(double volume) override;
    void SetCooperativeWindow(bool isWindowed) override;
    void StopAllSounds() override;
    int GetFreeSoundId() override;
    int GetNumSounds() override;

    // The loaders of one format (path with extension) into the id; each leaves
    // the id empty when it fails.
    bool LoadWAVSound(unsigned int id, std::string const& path);
    bool LoadOGGSound(unsigned int id, std::string const& path);
    bool LoadAUSound(unsigned int id, std::string const& path);
    // Writes the id's sound as the cache file of sourcePath; false without a
    // cache path, sound or folder rights.
    bool WriteWAV(unsigned int id, std::string const& cachePath, std::string const& sourcePath);

private:
    friend class DSoundInstance;

    // A free channel: an empty one, or one whose instance is released (which
    // is deleted); -1 when all 32 hold unreleased instances. At most once a
    // second every released instance is swept first.
    int FindFreeChannel();
    void ReleaseFreeChannels();
    bool InstallSound(unsigned int id, plat::AudioData&& sound);

    // Declared first so that it outlives every buffer played on it.
    std::shared_ptr<plat::AudioDevice> m_Device; // null when silent
    std::array<std::unique_ptr<plat::AudioBuffer>, kMaxSounds> m_SourceSounds;
    std::array<std::string, kMaxSounds> m_SourceFileNames;
    std::array<double, kMaxSounds> m_BaseVolumes;
    std::array<int, kMaxSounds> m_BasePans;
    std::array<std::unique_ptr<DSoundInstance>, kMaxChannels> m_PlayingSounds;
    double m_Volume = 1.0;
    uint32_t m_LastReleaseTick = 0;
};

}
