/*
 * Keeps a map of loaded ids that loading fills, releasing empties, and the free-id search and the
 * count read, so tests can inspect sound bookkeeping through the public maps. Playback and device
 * calls do nothing or return fixed values.
 */
#pragma once

#include "engine/sound/SoundManager.h"
#include "engine/support/pak/PakInterface.h"

#include <map>
#include <string>

// A sound manager without a device: a sound "loads" when its file exists with
// one of the extensions the real loader tries, and the base volumes and pans
// are recorded.
class FakeSoundManager : public Engine::SoundManager {
public:
    bool Initialized() override { return true; }
    int LoadSound(std::string const& fileName) override { return -1; }
    bool LoadSound(unsigned int id, std::string const& fileName) override
    {
        // The first name that opens wins, the bare name last; the file is closed unread, so its
        // contents are not checked.
        for (char const* extension : { ".ogg", ".wav", "" }) {
            if (PakFileHandle* file = PakFileOpen((fileName + extension).c_str(), "rb")) {
                PakFileClose(file);
                // Holds the name as passed, without the extension that matched; a failed load
                // leaves an earlier entry for the id in place.
                m_Loaded[id] = fileName;
                return true;
            }
        }
        return false;
    }
    void ReleaseSound(unsigned int id) override { m_Loaded.erase(id); }
    void SetVolume(double volume) override { }
    bool SetBaseVolume(unsigned int id, double volume) override
    {
        // Recorded even for an id that was not loaded, and kept after a release.
        m_BaseVolumes[id] = volume;
        return true;
    }
    bool SetBasePan(unsigned int id, int pan) override
    {
        m_BasePans[id] = pan;
        return true;
    }
    Engine::SoundInstance* GetSoundInstance(unsigned int id) override { return nullptr; }
    void ReleaseSounds() override { m_Loaded.clear(); }
    void ReleaseChannels() override { }
    double GetMasterVolume() override { return 1.0; }
    void SetMasterVolume(double volume) override { }
    void SetCooperativeWindow(bool isWindowed) override { }
    void StopAllSounds() override { }
    // Gives the lowest unused id but does not reserve it: with 0 and 2 loaded it returns 1 until 1
    // is loaded.
    int GetFreeSoundId() override
    {
        for (int id = 0; id < 256; ++id) {
            if (!m_Loaded.count(static_cast<unsigned>(id)))
                return id;
        }
        return -1;
    }
    int GetNumSounds() override { return static_cast<int>(m_Loaded.size()); }

    std::map<unsigned int, std::string> m_Loaded;
    std::map<unsigned int, double> m_BaseVolumes;
    std::map<unsigned int, int> m_BasePans;
};
