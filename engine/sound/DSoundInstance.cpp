/*
 * Drives one playing copy of a sound. Each volume or pan setter stores its part and recomputes the
 * buffer's value from all the parts, so these setters may come in any order. Lifetime runs on
 * flags: Play says whether the instance frees itself, Release marks it, and IsReleased, polled by
 * DSoundManager, turns a finished auto-release sound into a released one.
 */
#include "engine/sound/DSoundInstance.h"

#include "engine/sound/DSoundManager.h"
#include "platform/AudioBuffer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

int VolumeToDB(double volume)
{
    double const v = std::clamp(volume, 0.0, 1.0);
    // Volume 1 gives 0, 0.5 gives -605, and 0.04 gives -2021, which becomes silence.
    int const db = static_cast<int>((std::log10(9.0 * v + 1.0) - 1.0) * 2333.0);
    return db < -2000 ? -10000 : db;
}

uint32_t AdjustedFrequency(uint32_t defaultFrequency, double steps)
{
    // The twelfth root of two per semitone.
    double const frequency = defaultFrequency * std::pow(1.0594630943592953, steps);
    // 44100 Hz moved up 24 semitones would be about 176400 and is held at 100000.
    return static_cast<uint32_t>(std::clamp(frequency, 100.0, 100000.0));
}

DSoundInstance::DSoundInstance(DSoundManager* soundManager, std::unique_ptr<plat::AudioBuffer> soundBuffer)
    : m_SoundManager(soundManager)
    , m_SoundBuffer(std::move(soundBuffer))
{
    if (m_SoundBuffer)
        m_DefaultFrequency = m_SoundBuffer->GetFrequency();
    RehupVolume();
}

// Defined here, where AudioBuffer is a complete type, as its unique_ptr needs.
DSoundInstance::~DSoundInstance() = default;

void DSoundInstance::RehupVolume()
{
    if (m_SoundBuffer)
        m_SoundBuffer->SetVolume(VolumeToDB(m_BaseVolume * m_Volume * m_SoundManager->m_Volume));
}

void DSoundInstance::RehupPan()
{
    // Summed in 64 bits so that two large pans cannot overflow before the clamp.
    if (m_SoundBuffer)
        m_SoundBuffer->SetPan(static_cast<int>(std::clamp<int64_t>(int64_t(m_BasePan) + m_Pan, -10000, 10000)));
}

void DSoundInstance::Release()
{
    Stop();
    // Only marks the instance; DSoundManager deletes it later.
    m_ReleaseFlag = true;
}

void DSoundInstance::SetBaseVolume(double volume)
{
    m_BaseVolume = volume;
    RehupVolume();
}

void DSoundInstance::SetBasePan(int pan)
{
    m_BasePan = pan;
    RehupPan();
}

void DSoundInstance::AdjustPitch(double steps)
{
    if (m_SoundBuffer)
        m_SoundBuffer->SetFrequency(AdjustedFrequency(m_DefaultFrequency, steps));
}

void DSoundInstance::SetVolume(double volume)
{
    m_Volume = volume;
    RehupVolume();
}

void DSoundInstance::SetPan(int pan)
{
    m_Pan = pan;
    RehupPan();
}

bool DSoundInstance::Play(bool looping, bool autoRelease)
{
    Stop();
    // Set even without a buffer, so that a silent auto-release instance counts as finished at the
    // next poll. The auto-release flag must follow Stop, which can clear it.
    m_HasPlayed = true;
    m_AutoRelease = autoRelease;
    if (!m_SoundBuffer)
        return false;
    m_SoundBuffer->Play(looping);
    return true;
}

void DSoundInstance::Stop()
{
    if (!m_SoundBuffer)
        return;
    m_SoundBuffer->Stop();
    m_SoundBuffer->SetCurrentPosition(0);
    // A sound stopped by hand no longer frees itself; its holder has to call Release.
    m_AutoRelease = false;
}

bool DSoundInstance::IsPlaying()
{
    return m_HasPlayed && m_SoundBuffer && m_SoundBuffer->IsPlaying();
}

bool DSoundInstance::IsReleased()
{
    if (!m_ReleaseFlag && m_AutoRelease && m_HasPlayed && !IsPlaying())
        Release();
    return m_ReleaseFlag;
}

double DSoundInstance::GetVolume()
{
    return m_Volume;
}

}
