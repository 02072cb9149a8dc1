/*
 * Keeps what is asked of the sound manager in maps and lists instead of playing it. Loading and
 * the search for a free id share m_Loaded: an id is taken once a file is found for it and free
 * again when released.
 */
#include "tests/support/FakeSound.h"

#include "engine/support/pak/PakInterface.h"

namespace Engine::Testing {

bool FakeSoundInstance::Play(bool looping, bool autoRelease)
{
    m_Played = true;
    m_Looping = looping;
    m_AutoRelease = autoRelease;
    return true;
}

bool FakeSoundManager::LoadSound(unsigned int id, std::string const& fileName)
{
    // The empty extension comes last and tries the name as given. The first file found ends the
    // search, and the name is stored without the extension that matched.
    for (char const* extension : { ".ogg", ".wav", "" }) {
        if (PakFileHandle* file = PakFileOpen((fileName + extension).c_str(), "rb")) {
            PakFileClose(file);
            m_Loaded[id] = fileName;
            return true;
        }
    }
    return false;
}

bool FakeSoundManager::SetBaseVolume(unsigned int id, double volume)
{
    m_BaseVolumes[id] = volume;
    return true;
}

bool FakeSoundManager::SetBasePan(unsigned int id, int pan)
{
    m_BasePans[id] = pan;
    return true;
}

SoundInstance* FakeSoundManager::GetSoundInstance(unsigned int id)
{
    // Ids 0 to 255 get an instance, whether or not a sound was loaded under them.
    if (id >= kMaxSounds)
        return nullptr;
    m_Played.push_back(id);
    // The manager owns the instance and Release only sets a flag, so the test can still look at it
    // afterwards.
    m_Instances.push_back(std::make_unique<FakeSoundInstance>());
    return m_Instances.back().get();
}

int FakeSoundManager::GetFreeSoundId()
{
    for (unsigned id = 0; id < kMaxSounds; ++id) {
        if (!m_Loaded.count(id))
            return static_cast<int>(id);
    }
    return -1;
}

}
