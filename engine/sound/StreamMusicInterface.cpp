/*
 * Keeps the tracks by id and turns their volumes and fades into stream gains. LoadMusic picks a
 * decoder by the file's first bytes, wraps it in a stream on the device's mixer and stores it. A
 * fade is a nonzero step that Update adds once per call until a limit is passed, so no fade moves
 * without regular Update calls. Code that changes the volume of a track that goes on playing must
 * also call ApplyVolume, as the stored number alone does not reach the stream.
 */
#include "engine/sound/StreamMusicInterface.h"

#include "engine/sound/PakAudioFile.h"
#include "engine/sound/WavStreamSource.h"
#include "engine/support/DebugPrint.h"
#include "platform/AudioDevice.h"
#include "platform/AudioOggFile.h"
#include "platform/AudioStream.h"

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {

    // An Ogg Vorbis or WAV file, told by its first bytes; null for any other.
    std::unique_ptr<plat::AudioStreamSource> OpenMusicSource(std::string const& fileName)
    {
        std::unique_ptr<PakAudioFile> file = PakAudioFile::Open(fileName);
        if (!file)
            return nullptr;
        char magic[4] = {};
        // The decoders get the same file object, so it has to go back to the start after the test.
        // A file shorter than 4 bytes counts as unreadable.
        bool const read = file->Read(magic, 4) == 4 && file->Seek(0, plat::AudioFile::Origin::Start);
        std::unique_ptr<plat::AudioStreamSource> source;
        if (read && std::memcmp(magic, "OggS", 4) == 0)
            source = plat::OggVorbisFile::Open(std::move(file));
        else if (read && std::memcmp(magic, "RIFF", 4) == 0)
            source = WavStreamSource::Open(std::move(file));
        // Also reached when the first bytes matched but the decoder refused the file. A file that
        // could not be opened has already returned without this message.
        if (!source)
            LogPrint("Music file %s cannot be played: only Ogg Vorbis and PCM WAV files can.\n", fileName.c_str());
        return source;
    }

}

StreamMusicInterface::StreamMusicInterface()
    : m_Device(plat::AudioDevice::Acquire())
{
}

// Members are destroyed in reverse order of declaration, which would let go of m_Device before
// m_Tracks; hence the explicit clear.
StreamMusicInterface::~StreamMusicInterface()
{
    // The streams play on the device's mixer, so they go first.
    m_Tracks.clear();
}

MusicTrackInfo* StreamMusicInterface::FindTrack(int songId)
{
    auto found = m_Tracks.find(songId);
    return found == m_Tracks.end() ? nullptr : &found->second;
}

std::unique_ptr<plat::AudioStream> StreamMusicInterface::OpenStream(std::unique_ptr<plat::AudioStreamSource> source)
{
    if (!m_Device->IsOpen())
        return nullptr;
    return plat::AudioStream::Create(m_Device->GetMixer(), std::move(source));
}

void StreamMusicInterface::StoreTrack(int songId, MusicTrackInfo track)
{
    // An id keeps the track it was given first; the new one is let go.
    m_Tracks.emplace(songId, std::move(track));
}

bool StreamMusicInterface::LoadMusic(int songId, std::string const& fileName)
{
    // Tested before the file is opened, so a run without a device does not read music files at
    // all.
    if (!m_Device->IsOpen())
        return false;
    MusicTrackInfo track;
    track.m_Stream = OpenStream(OpenMusicSource(fileName));
    if (!track.m_Stream)
        return false;
    StoreTrack(songId, std::move(track));
    return true;
}

void StreamMusicInterface::ApplyVolume(MusicTrackInfo& track)
{
    // Clamping happens here and not in the stored values: a volume of 1.5 stays 1.5 in the track
    // but counts as 1, and 0.5 with a player volume of 0.8 gives a gain of 0.4.
    track.m_Stream->SetGain(std::clamp(track.m_Volume, 0.0, 1.0) * std::clamp(m_MasterVolume, 0.0, 1.0));
}

void StreamMusicInterface::StopMusic(int songId)
{
    if (MusicTrackInfo* track = FindTrack(songId)) {
        track->m_Volume = 0.0;
        track->m_Stream->Stop();
    }
}

void StreamMusicInterface::StopAllMusic()
{
    for (auto& [id, track] : m_Tracks) {
        track.m_Volume = 0.0;
        track.m_Stream->Stop();
    }
}

void StreamMusicInterface::PauseMusic(int songId)
{
    if (MusicTrackInfo* track = FindTrack(songId))
        track->m_Stream->Pause();
}

void StreamMusicInterface::FadeOutAll(bool stopWhenFaded, double speed)
{
    for (auto& [id, track] : m_Tracks) {
        // The speed is given as a positive number. Nothing changes until the next Update, and a
        // track already at 0 then falls below it and is stopped if stopWhenFaded is set.
        track.m_VolumeStep = -speed;
        track.m_StopWhenFaded = stopWhenFaded;
    }
}

void StreamMusicInterface::SetSongVolume(int songId, double volume)
{
    if (MusicTrackInfo* track = FindTrack(songId)) {
        // The fade step is left alone, so a running fade goes on from the new volume.
        track->m_Volume = volume;
        ApplyVolume(*track);
    }
}

bool StreamMusicInterface::IsPlaying(int songId)
{
    MusicTrackInfo* track = FindTrack(songId);
    return track && track->m_Stream->GetActivity() == plat::AudioStream::Activity::Playing;
}

double StreamMusicInterface::GetSongVolume(int songId)
{
    MusicTrackInfo* track = FindTrack(songId);
    return track ? track->m_Volume : 0.0;
}

double StreamMusicInterface::GetTrackVolumeCap(int songId)
{
    MusicTrackInfo* track = FindTrack(songId);
    return track ? track->m_VolumeCap : 1.0;
}

double StreamMusicInterface::GetTrackLengthSeconds(int songId)
{
    MusicTrackInfo* track = FindTrack(songId);
    return track ? track->m_Stream->GetLengthSeconds() : 0.0;
}

void StreamMusicInterface::SetVolume(double volume)
{
    m_MasterVolume = volume;
    for (auto& [id, track] : m_Tracks)
        ApplyVolume(track);
}

void StreamMusicInterface::Update()
{
    for (auto& [id, track] : m_Tracks) {
        // A step of 0 marks a track without a fade; its gain was set when its volume last changed.
        if (track.m_VolumeStep == 0.0)
            continue;
        track.m_Volume += track.m_VolumeStep;
        // Both limits must be passed, not just met. From 0.5 with a step of -0.25 the volume goes
        // to 0.25, then 0, and only the third Update falls below 0, ends the fade and stops the
        // track if asked.
        if (track.m_Volume > track.m_VolumeCap) {
            track.m_Volume = track.m_VolumeCap;
            track.m_VolumeStep = 0.0;
        } else if (track.m_Volume < 0.0) {
            track.m_Volume = 0.0;
            track.m_VolumeStep = 0.0;
            if (track.m_StopWhenFaded)
                track.m_Stream->Stop();
        }
        ApplyVolume(track);
    }
}

}
