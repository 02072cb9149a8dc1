/*
 * Keeps decoded sounds by id and plays duplicates of them on a fixed set of channels. Loading
 * tries the cache and then each format, and every loader ends in InstallSound, which puts the
 * buffer into the id. GetSoundInstance finds a channel, duplicates the id's buffer and gives the
 * instance the id's base volume and pan. Channels are reclaimed lazily, when the next instance is
 * asked for, so nothing has to be called per frame. A null m_Device switches loading and playing
 * to silent running.
 */
#include "engine/sound/DSoundManager.h"

#include "engine/sound/AuReader.h"
#include "engine/sound/DSoundInstance.h"
#include "engine/sound/OggReader.h"
#include "engine/sound/PakAudioFile.h"
#include "engine/sound/SoundCache.h"
#include "engine/sound/WavReader.h"
#include "engine/support/DebugPrint.h"
#include "engine/support/PathHelpers.h"
#include "platform/AudioBuffer.h"
#include "platform/AudioDevice.h"
#include "platform/Clock.h"

namespace Engine {

DSoundManager::DSoundManager(SoundOutput output)
{
    // The arrays of plain numbers start uninitialised, so each id gets full volume and centred pan
    // here.
    m_BaseVolumes.fill(1.0);
    m_BasePans.fill(0);
    if (output == SoundOutput::Device) {
        std::shared_ptr<plat::AudioDevice> device = plat::AudioDevice::Acquire();
        // A device that did not open is dropped, which leaves the manager silent.
        if (device->IsOpen())
            m_Device = std::move(device);
    }
}

DSoundManager::~DSoundManager()
{
    // Instances go before the sounds they were duplicated from, while the manager they point to
    // still exists.
    ReleaseChannels();
    ReleaseSounds();
}

bool DSoundManager::Initialized()
{
    return m_Device != nullptr;
}

int DSoundManager::LoadSound(std::string const& fileName)
{
    // Matches on the name alone: a file whose name an id already has gives that id again and loads
    // nothing.
    for (unsigned int id = 0; id < kMaxSounds; ++id) {
        if (m_SourceFileNames[id] == fileName)
            return static_cast<int>(id);
    }
    // Ids are taken from 255 down, away from GetFreeSoundId, which offers them from 0 up. Only the
    // first empty id is tried.
    for (int id = kMaxSounds - 1; id >= 0; --id) {
        if (!m_SourceSounds[id])
            return LoadSound(static_cast<unsigned int>(id), fileName) ? id : -1;
    }
    return -1;
}

bool DSoundManager::LoadSound(unsigned int id, std::string const& fileName)
{
    if (id >= kMaxSounds)
        return false;
    ReleaseSound(id);
    if (!m_Device)
        return true;
    // Has to follow ReleaseSound, which clears the name.
    m_SourceFileNames[id] = fileName;

    std::string const cachePath = GetSoundCachePath(fileName);
    if (!cachePath.empty()) {
        if (LoadWAVSound(id, cachePath))
            return true;
        // The cache gave no sound, so its folder is made now for WriteWAV to use after decoding.
        MakeDirectories(GetFileDir(cachePath));
    }
    if (LoadWAVSound(id, fileName + ".wav"))
        return true;
    // Formats that need decoding go to the cache once decoded.
    using Loader = bool (DSoundManager::*)(unsigned int, std::string const&);
    struct DecodedFormat {
        char const* m_Extension;
        Loader m_Load;
    };
    for (DecodedFormat const& format : { DecodedFormat{ ".ogg", &DSoundManager::LoadOGGSound },
             DecodedFormat{ ".au", &DSoundManager::LoadAUSound } }) {
        std::string const path = fileName + format.m_Extension;
        if ((this->*format.m_Load)(id, path)) {
            // The result is ignored, since the sound is loaded whether or not it could be cached.
            WriteWAV(id, cachePath, path);
            return true;
        }
    }
    return false;
}

bool DSoundManager::InstallSound(unsigned int id, plat::AudioData&& sound)
{
    // Dereferences m_Device, so the loaders may run only when the manager is not silent. The
    // samples become shared and constant, because duplicates use them too.
    std::unique_ptr<plat::AudioBuffer> buffer
        = plat::AudioBuffer::Create(m_Device->GetMixer(), std::make_shared<plat::AudioData const>(std::move(sound)));
    if (!buffer)
        return false;
    m_SourceSounds[id] = std::move(buffer);
    return true;
}

bool DSoundManager::LoadWAVSound(unsigned int id, std::string const& path)
{
    std::unique_ptr<PakAudioFile> file = PakAudioFile::Open(path);
    plat::AudioData sound;
    return file && ReadWavSound(*file, sound) && InstallSound(id, std::move(sound));
}

bool DSoundManager::LoadOGGSound(unsigned int id, std::string const& path)
{
    plat::AudioData sound;
    return ReadOggSound(PakAudioFile::Open(path), sound) && InstallSound(id, std::move(sound));
}

bool DSoundManager::LoadAUSound(unsigned int id, std::string const& path)
{
    std::unique_ptr<PakAudioFile> file = PakAudioFile::Open(path);
    plat::AudioData sound;
    return file && ReadAuSound(*file, sound) && InstallSound(id, std::move(sound));
}

bool DSoundManager::WriteWAV(unsigned int id, std::string const& cachePath, std::string const& sourcePath)
{
    if (cachePath.empty() || id >= kMaxSounds || !m_SourceSounds[id])
        return false;
    return WriteSoundCacheFile(cachePath, m_SourceSounds[id]->GetData(), sourcePath);
}

void DSoundManager::ReleaseSound(unsigned int id)
{
    if (id >= kMaxSounds || !m_SourceSounds[id])
        return;
    m_SourceSounds[id].reset();
    m_SourceFileNames[id].clear();
}

void DSoundManager::SetVolume(double volume)
{
    m_Volume = volume;
    // Each buffer holds a finished product of volumes, so a new manager volume must be pushed to
    // every instance.
    for (auto& instance : m_PlayingSounds) {
        if (instance)
            instance->RehupVolume();
    }
}

bool DSoundManager::SetBaseVolume(unsigned int id, double volume)
{
    if (id >= kMaxSounds)
        return false;
    // Read when an instance is created; those that already exist keep their base volume.
    m_BaseVolumes[id] = volume;
    return true;
}

bool DSoundManager::SetBasePan(unsigned int id, int pan)
{
    if (id >= kMaxSounds)
        return false;
    m_BasePans[id] = pan;
    return true;
}

SoundInstance* DSoundManager::GetSoundInstance(unsigned int id)
{
    if (id >= kMaxSounds)
        return nullptr;
    int const channel = FindFreeChannel();
    if (channel < 0)
        return nullptr;

    std::unique_ptr<plat::AudioBuffer> duplicate;
    if (m_Device) {
        // With a device, an id without a sound gives null; in silent mode the caller still gets an
        // instance, one without a buffer.
        if (!m_SourceSounds[id])
            return nullptr;
        duplicate = m_SourceSounds[id]->Duplicate();
        if (!duplicate) {
            DebugPrint("Sound %u is not played: the mixer has no free voice for another copy of it.\n", id);
            return nullptr;
        }
    }
    // The manager keeps ownership. The returned pointer is good until the instance is released and
    // its channel swept or reused, or until ReleaseChannels.
    m_PlayingSounds[channel] = std::make_unique<DSoundInstance>(this, std::move(duplicate));
    DSoundInstance* instance = m_PlayingSounds[channel].get();
    instance->SetBasePan(m_BasePans[id]);
    instance->SetBaseVolume(m_BaseVolumes[id]);
    return instance;
}

int DSoundManager::FindFreeChannel()
{
    uint32_t const now = plat::GetTickCount();
    // Unsigned subtraction survives the wrap of the tick counter: from 4294967000 to 500 is 796
    // ms, so there is no sweep yet.
    if (now - m_LastReleaseTick > 1000) {
        ReleaseFreeChannels();
        m_LastReleaseTick = now;
    }
    for (int channel = 0; channel < kMaxChannels; ++channel) {
        auto& instance = m_PlayingSounds[channel];
        if (!instance)
            return channel;
        // IsReleased also retires auto-release sounds that have finished, so their channels can be
        // reused between sweeps.
        if (instance->IsReleased()) {
            instance.reset();
            return channel;
        }
    }
    return -1;
}

void DSoundManager::ReleaseFreeChannels()
{
    for (auto& instance : m_PlayingSounds) {
        if (instance && instance->IsReleased())
            instance.reset();
    }
}

void DSoundManager::ReleaseSounds()
{
    for (auto& sound : m_SourceSounds)
        sound.reset();
}

void DSoundManager::ReleaseChannels()
{
    // Deletes unreleased instances too, so pointers from GetSoundInstance are invalid afterwards.
    for (auto& instance : m_PlayingSounds)
        instance.reset();
}

double DSoundManager::GetMasterVolume()
{
    // The platform's overall gain, separate from m_Volume, which scales this manager's instances.
    return plat::GetAudioMasterGain();
}

void DSoundManager::SetMasterVolume(double volume)
{
    plat::SetAudioMasterGain(volume);
}

void DSoundManager::SetCooperativeWindow(bool isWindowed)
{
}

void DSoundManager::StopAllSounds()
{
    for (auto& instance : m_PlayingSounds) {
        if (!instance)
            continue;
        // Stop clears the auto-release flag; putting it back lets these sounds still free their
        // channels.
        bool const autoRelease = instance->m_AutoRelease;
        instance->Stop();
        instance->m_AutoRelease = autoRelease;
    }
}

int DSoundManager::GetFreeSoundId()
{
    // The id is not reserved: until a sound is loaded into it, the next call gives the same one.
    // Silent mode gives 0 each time.
    for (unsigned int id = 0; id < kMaxSounds; ++id) {
        if (!m_SourceSounds[id])
            return static_cast<int>(id);
    }
    return -1;
}

int DSoundManager::GetNumSounds()
{
    int count = 0;
    // Silent mode counts 0 here, although its loads report success.
    for (auto const& sound : m_SourceSounds)
        count += sound ? 1 : 0;
    return count;
}

}
