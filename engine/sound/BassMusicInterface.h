#pragma once

#include "engine/sound/StreamMusicInterface.h"

namespace Engine {

// The default music player. Files named ".wav", ".ogg" or ".mp3" (in any
// letter case) are streams; tracker modules, like mp3 files, have no decoder
// here and do not load. A track plays at an offset in bytes of its decoded
// 16-bit frames; an offset of -1 goes on from where it stands.
class BassMusicInterface : public StreamMusicInterface {
public:
    BassMusicInterface() = default;

    // Only names ending in ".wav", ".ogg" or ".mp3" are streams.
    bool LoadMusic(int songId, std::string const& fileName) override;
    // Starts at the volume cap, without a fade; a track played without looping
    // is stopped when a later fade-out ends.
    void PlayMusic(int songId, int offset, bool noLoop) override;
    // Plays a stopped or paused track on from its position.
    void ResumeMusic(int songId) override;
    void UnloadMusic(int songId) override;
    void UnloadAllMusic() override;
    void PauseAllMusic() override;
    void ResumeAllMusic() override;
    // Starts from the track's current volume (0 after StopMusic) toward its cap.
    void FadeIn(int songId, int offset, double speed, bool noLoop) override;
    // A track at volume 0 only takes the stop flag.
    void FadeOut(int songId, bool stopWhenFaded, double speed) override;
    // Lowers the volume to a lower cap.
    void SetSongMaxVolume(int songId, double volume) override;
    // The step itself: positive fades in, negative fades out.
    void SetFadeSpeed(int songId, double speed) override;

private:
    // Restarts the stream (unless the offset is -1) and moves it to a positive offset.
    void StartAt(MusicTrackInfo& track, int offset, bool noLoop);
};

}
