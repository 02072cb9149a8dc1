/*
 * Plays two kinds of music track: streams, and samples decoded whole into memory. PlayMusic and
 * FadeIn set the volume fields and leave the start to StartTrack, which treats the two kinds
 * differently. Samples come from LoadCachedSample, which prefers a cached WAV file to decoding the
 * Ogg file, and StoreSample wraps them in a memory stream and marks the track. An intro and its
 * loop part become one sample with a loop start between them.
 */
#include "engine/sound/FModMusicInterface.h"

#include "engine/sound/OggReader.h"
#include "engine/sound/PakAudioFile.h"
#include "engine/sound/SoundCache.h"
#include "engine/sound/WavReader.h"
#include "engine/support/DebugPrint.h"
#include "engine/support/PathHelpers.h"
#include "platform/AudioStream.h"

#include <algorithm>
#include <utility>

namespace Engine {

void FModMusicInterface::PlayMusic(int songId, int offset, bool noLoop)
{
    MusicTrackInfo* track = FindTrack(songId);
    if (!track)
        return;
    track->m_Volume = track->m_VolumeCap;
    track->m_VolumeStep = 0.0;
    // Offsets of 0 and below all restart from the beginning, so -1 does not continue the track
    // here.
    StartTrack(*track, true, offset > 0 ? offset : -1, noLoop);
}

void FModMusicInterface::StartTrack(MusicTrackInfo& track, bool restart, int position, bool noLoop)
{
    ApplyVolume(track);
    // A sample keeps the looping chosen when it was loaded; noLoop and the position affect streams
    // only.
    track.m_Stream->SetLooping(track.m_IsSample ? track.m_Loop : !noLoop);
    if (restart)
        track.m_Stream->Play(true);
    if (!track.m_IsSample && position >= 0)
        track.m_Stream->SetPosition(static_cast<uint64_t>(position));
}

void FModMusicInterface::ResumeMusic(int songId)
{
    MusicTrackInfo* track = FindTrack(songId);
    // Only a paused track goes on; a stopped one stays stopped.
    if (track && track->m_Stream->GetActivity() == plat::AudioStream::Activity::Paused)
        track->m_Stream->Play(false);
}

void FModMusicInterface::FadeIn(int songId, int offset, double speed, bool noLoop)
{
    MusicTrackInfo* track = FindTrack(songId);
    if (!track)
        return;
    track->m_VolumeStep = speed;
    // A playing track is not restarted: it takes the new step and, unless the offset is -1, a new
    // position. Offsets below -1 count as 0.
    bool const playing = track->m_Stream->GetActivity() == plat::AudioStream::Activity::Playing;
    StartTrack(*track, !playing, offset == -1 ? -1 : std::max(offset, 0), noLoop);
}

void FModMusicInterface::FadeOut(int songId, bool stopWhenFaded, double speed)
{
    if (MusicTrackInfo* track = FindTrack(songId)) {
        track->m_StopWhenFaded = stopWhenFaded;
        track->m_VolumeStep = -speed;
    }
}

bool FModMusicInterface::IsPlaying(int songId)
{
    MusicTrackInfo* track = FindTrack(songId);
    // A sample reports false even while it sounds.
    return track && !track->m_IsSample && StreamMusicInterface::IsPlaying(songId);
}

bool FModMusicInterface::LoadSample(int songId, std::string const& fileName, bool loop)
{
    std::shared_ptr<plat::AudioData> sound = LoadCachedSample(fileName);
    return sound && StoreSample(songId, std::move(sound), 0, loop);
}

bool FModMusicInterface::LoadSampleWithIntro(
    int songId, std::string const& introFile, std::string const& loopFile, bool loop)
{
    std::shared_ptr<plat::AudioData> intro = LoadCachedSample(introFile);
    std::shared_ptr<plat::AudioData> loopPart = LoadCachedSample(loopFile);
    // The joined samples play as one stream with one format, so both parts must agree.
    if (!intro || !loopPart || intro->m_Format != loopPart->m_Format)
        return false;
    int64_t const introFrames = intro->FrameCount();
    // Sizes the intro to whole frames, so that the loop part begins on a frame boundary. With 1000
    // frames of 4 bytes the intro takes 4000 bytes and the loop starts at frame 1000.
    intro->m_Bytes.resize(static_cast<size_t>(introFrames * intro->m_Format.BlockAlign()));
    intro->m_Bytes.insert(intro->m_Bytes.end(), loopPart->m_Bytes.begin(), loopPart->m_Bytes.end());
    return StoreSample(songId, std::move(intro), introFrames, loop);
}

bool FModMusicInterface::StoreSample(
    int songId, std::shared_ptr<plat::AudioData const> sound, int64_t loopStart, bool loop)
{
    MusicTrackInfo track;
    track.m_Stream = OpenStream(std::make_unique<plat::AudioMemorySource>(std::move(sound)));
    // Nothing has been stored yet, so a failure leaves the id's earlier track in place.
    if (!track.m_Stream)
        return false;
    track.m_Stream->SetLoopStart(loopStart);
    track.m_IsSample = true;
    track.m_Loop = loop;
    StoreTrack(songId, std::move(track));
    return true;
}

std::shared_ptr<plat::AudioData> FModMusicInterface::LoadCachedSample(std::string const& fileName)
{
    // Stays empty without an app data folder; the Ogg file is then decoded at each load.
    std::string cachePath;
    if (!GetAppDataFolder().empty()) {
        cachePath = GetAppDataFolder() + "cached\\" + GetFileName(fileName, true) + ".wav";
        MakeDirectories(GetFileDir(cachePath));
    }
    auto sound = std::make_shared<plat::AudioData>();
    if (!cachePath.empty()) {
        std::unique_ptr<PakAudioFile> cached = PakAudioFile::Open(cachePath);
        if (cached && ReadWavSound(*cached, *sound))
            return sound;
    }
    std::unique_ptr<PakAudioFile> ogg = PakAudioFile::Open(fileName + ".ogg");
    // Noted before the move, which leaves ogg null. It limits the message to files that open but
    // do not decode; a missing file fails quietly.
    bool const present = ogg != nullptr;
    if (!ReadOggSound(std::move(ogg), *sound)) {
        if (present)
            LogPrint("Music %s.ogg cannot be decoded; it is not played\n", fileName.c_str());
        return nullptr;
    }
    // The outcome is not checked, because the decoded samples in memory are returned either way.
    if (!cachePath.empty())
        WritePlainWavFile(cachePath, *sound);
    return sound;
}

}
