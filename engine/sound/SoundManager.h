#pragma once

#include <string>

namespace Engine {

class SoundInstance;

// The sound effects of the game: up to 256 decoded samples by sound id (0..255)
// and up to 32 of them playing at once. The application makes one manager at
// start-up, plays effects through GetSoundInstance, forwards the effects volume
// and deletes the manager at exit. An operation on an id that holds nothing does
// nothing.
class SoundManager {
public:
    virtual ~SoundManager() = default;

    // True when a sound device stands behind the manager.
    virtual bool Initialized() = 0;

    // The id already loaded from exactly this file name, else the highest free id
    // loaded with the file; -1 when no id is free or the load fails.
    virtual int LoadSound(std::string const& fileName) = 0;
    // Loads the file (named without extension) into the id, replacing what it held.
    virtual bool LoadSound(unsigned int id, std::string const& fileName) = 0;
    virtual void ReleaseSound(unsigned int id) = 0;

    // The effects volume, 0..1, applied to every instance.
    virtual void SetVolume(double volume) = 0;
    // The id's base volume (0..1) and base pan, given to every instance made for it.
    // False for an id of 256 or more.
    virtual bool SetBaseVolume(unsigned int id, double volume) = 0;
    virtual bool SetBasePan(unsigned int id, int pan) = 0;

    // A new instance of the id's sound in a free channel, owned by the manager;
    // null for an id above 255, an empty id or when all 32 channels are busy.
    virtual SoundInstance* GetSoundInstance(unsigned int id) = 0;

    // Frees every loaded sound (the ids keep their file names).
    virtual void ReleaseSounds() = 0;
    // Deletes every instance in the channels.
    virtual void ReleaseChannels() = 0;

    // The volume of the whole output, 0..1.
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;

    // Called after a screen-mode switch. Sound output does not depend on the
    // window here, so this changes nothing.
    virtual void SetCooperativeWindow(bool isWindowed) = 0;

    // Stops every instance; auto-release instances are then reclaimed like finished ones.
    virtual void StopAllSounds() = 0;

    // The lowest id that holds no sound, -1 when all 256 are used.
    virtual int GetFreeSoundId() = 0;
    // How many ids hold a sound.
    virtual int GetNumSounds() = 0;
};

}
