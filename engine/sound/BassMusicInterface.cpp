/*
 * Plays music streams by song id, using the track table of StreamMusicInterface. The play, fade
 * and volume calls look their track up and do nothing for an unknown id; they then change the
 * track's volume fields and drive its stream. PlayMusic and FadeIn both end in StartAt. A fade is
 * only set up here, as a signed volume step on the track.
 */
#include "engine/sound/BassMusicInterface.h"

#include "engine/support/DebugPrint.h"
#include "platform/AudioStream.h"

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {

    std::string LowerCaseExtension(std::string const& fileName)
    {
        // Without a dot the extension is empty and LoadMusic refuses the file; "Theme.OGG" gives
        // "ogg".
        size_t const dot = fileName.rfind('.');
        std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
        // tolower is undefined for most negative values, which a plain char above 127 can be,
        // hence the unsigned cast.
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return extension;
    }

}

bool BassMusicInterface::LoadMusic(int songId, std::string const& fileName)
{
    std::string const extension = LowerCaseExtension(fileName);
    if (extension != "wav" && extension != "ogg" && extension != "mp3") {
        DebugPrint("Music file %s cannot be played: tracker modules have no decoder.\n", fileName.c_str());
        return false;
    }
    return StreamMusicInterface::LoadMusic(songId, fileName);
}

void BassMusicInterface::StartAt(MusicTrackInfo& track, int offset, bool noLoop)
{
    track.m_Stream->SetLooping(!noLoop);
    // Offset 0 restarts and needs no seek. The seek comes after the restart, which would otherwise
    // undo it.
    track.m_Stream->Play(offset != -1);
    if (offset > 0)
        track.m_Stream->SetPosition(static_cast<uint64_t>(offset));
}

void BassMusicInterface::PlayMusic(int songId, int offset, bool noLoop)
{
    MusicTrackInfo* track = FindTrack(songId);
    if (!track)
        return;
    track->m_Volume = track->m_VolumeCap;
    track->m_VolumeStep = 0.0;
    track->m_StopWhenFaded = noLoop;
    // Applied before the start, so that the track does not begin at the level an earlier fade
    // left.
    ApplyVolume(*track);
    track->m_Stream->Stop();
    StartAt(*track, offset, noLoop);
}

void BassMusicInterface::ResumeMusic(int songId)
{
    if (MusicTrackInfo* track = FindTrack(songId))
        track->m_Stream->Play(false);
}

void BassMusicInterface::UnloadMusic(int songId)
{
    StopMusic(songId);
    m_Tracks.erase(songId);
}

void BassMusicInterface::UnloadAllMusic()
{
    StopAllMusic();
    m_Tracks.clear();
}

void BassMusicInterface::PauseAllMusic()
{
    for (auto& [id, track] : m_Tracks) {
        if (track.m_Stream->GetActivity() == plat::AudioStream::Activity::Playing)
            track.m_Stream->Pause();
    }
}

void BassMusicInterface::ResumeAllMusic()
{
    for (auto& [id, track] : m_Tracks) {
        // Goes by the Paused state alone, so stopped tracks stay stopped.
        if (track.m_Stream->GetActivity() == plat::AudioStream::Activity::Paused)
            track.m_Stream->Play(false);
    }
}

void BassMusicInterface::FadeIn(int songId, int offset, double speed, bool noLoop)
{
    MusicTrackInfo* track = FindTrack(songId);
    if (!track)
        return;
    track->m_VolumeStep = speed;
    track->m_StopWhenFaded = noLoop;
    track->m_Stream->Stop();
    ApplyVolume(*track);
    StartAt(*track, offset, noLoop);
}

void BassMusicInterface::FadeOut(int songId, bool stopWhenFaded, double speed)
{
    MusicTrackInfo* track = FindTrack(songId);
    if (!track)
        return;
    // At volume 0 the old step stays, so a fade-in set up just before remains in force.
    if (track->m_Volume != 0.0)
        track->m_VolumeStep = -speed;
    track->m_StopWhenFaded = stopWhenFaded;
}

void BassMusicInterface::SetSongMaxVolume(int songId, double volume)
{
    MusicTrackInfo* track = FindTrack(songId);
    if (!track)
        return;
    track->m_VolumeCap = volume;
    // With volume 0.8, a cap of 0.5 gives 0.5; raising the cap to 1.0 afterwards does not raise
    // the volume by itself.
    track->m_Volume = std::min(track->m_Volume, volume);
    ApplyVolume(*track);
}

void BassMusicInterface::SetFadeSpeed(int songId, double speed)
{
    if (MusicTrackInfo* track = FindTrack(songId))
        track->m_VolumeStep = speed;
}

}
