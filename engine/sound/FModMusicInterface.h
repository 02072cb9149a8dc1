#pragma once

#include "engine/sound/StreamMusicInterface.h"

#include <memory>

namespace plat {
struct AudioData;
}

namespace Engine {

// The second music player, chosen by the application's FMOD switch. Its songs
// are streams of Ogg Vorbis or WAV files of any name; its sample tracks are
// decoded whole (from the sound cache once decoded) and may have an intro
// that plays once before the looping part. Unloading, pausing or resuming all
// tracks, the cap, the fade speed and the amplification are not offered by
// this player: those calls do nothing.
class FModMusicInterface : public StreamMusicInterface {
public:
    FModMusicInterface() = default;

    // Starts at the volume cap from the start (a song at a positive byte offset);
    // a sample track loops as it was loaded, a song unless noLoop is set.
    void PlayMusic(int songId, int offset, bool noLoop) override;
    // Resumes a paused track; a stopped one stays stopped.
    void ResumeMusic(int songId) override;
    // Starts a track that is not playing; a song also moves to an offset other than -1.
    void FadeIn(int songId, int offset, double speed, bool noLoop) override;
    // Fades toward 0 also from 0, so a stop flag stops the track at the next update.
    void FadeOut(int songId, bool stopWhenFaded, double speed) override;
    // Songs only: a sample track always reads as not playing.
    bool IsPlaying(int songId) override;

    // A sample track of name + ".ogg" (no extension given).
    bool LoadSample(int songId, std::string const& fileName, bool loop);
    // A sample track of the intro followed by the loop part; looping goes back
    // to the start of the loop part. False when either fails to load or the two
    // differ in layout.
    bool LoadSampleWithIntro(int songId, std::string const& introFile, std::string const& loopFile, bool loop);

private:
    // Applies the volume, sets the looping (a sample track's own, a song's by
    // noLoop), plays from the start when restart is set, and moves a song to a
    // byte position of 0 or more (-1: none).
    void StartTrack(MusicTrackInfo& track, bool restart, int position, bool noLoop);
    // The decoded sound of name + ".ogg", read from the cache file named after
    // the bare file name when there is one (without a freshness test), else
    // decoded and written there as a plain WAV file. Null when it cannot be decoded.
    std::shared_ptr<plat::AudioData> LoadCachedSample(std::string const& fileName);
    bool StoreSample(int songId, std::shared_ptr<plat::AudioData const> sound, int64_t loopStart, bool loop);
};

}
