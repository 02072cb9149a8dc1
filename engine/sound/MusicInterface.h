#pragma once

#include <string>

namespace Engine {

// The music player: tracks registered under small ids and played, paused, faded
// and stopped by id. This base class is the silent player, made when the game
// runs without sound: every operation does nothing, LoadMusic and IsPlaying
// answer false. The players with sound derive from it.
//
// Volumes are 0..1. A fade adds its speed to the track's volume at every Update
// (the application calls Update every 10 ms). An offset of -1 leaves a track's
// position as it stands. Every operation on an id that holds no track does nothing.
class MusicInterface {
public:
    MusicInterface() = default;
    virtual ~MusicInterface() = default;
    MusicInterface(MusicInterface const&) = delete;
    MusicInterface& operator=(MusicInterface const&) = delete;

    virtual bool LoadMusic(int songId, std::string const& fileName) { return false; }
    virtual void PlayMusic(int songId, int offset, bool noLoop) { }
    virtual void StopMusic(int songId) { }
    virtual void PauseMusic(int songId) { }
    virtual void ResumeMusic(int songId) { }
    virtual void StopAllMusic() { }

    virtual void UnloadMusic(int songId) { }
    virtual void UnloadAllMusic() { }
    virtual void PauseAllMusic() { }
    virtual void ResumeAllMusic() { }

    virtual void FadeIn(int songId, int offset, double speed, bool noLoop) { }
    virtual void FadeOut(int songId, bool stopWhenFaded, double speed) { }
    virtual void FadeOutAll(bool stopWhenFaded, double speed) { }

    virtual void SetSongVolume(int songId, double volume) { }
    virtual void SetSongMaxVolume(int songId, double volume) { }
    virtual bool IsPlaying(int songId) { return false; }
    virtual void SetFadeSpeed(int songId, double speed) { }

    // How many tracks are loaded; a track's current volume (0 for an id
    // without a track) and volume cap (1 for an id without a track); a track's
    // decoded length in seconds (0 without a track).
    virtual int GetTrackCount() { return 0; }
    virtual double GetSongVolume(int songId) { return 0.0; }
    virtual double GetTrackVolumeCap(int songId) { return 1.0; }
    virtual double GetTrackLengthSeconds(int songId) { return 0.0; }

    // The volume of all music.
    virtual void SetVolume(double volume) { }
    virtual void SetMusicAmplify(int songId, double amount) { }

    // One fade step for every track.
    virtual void Update() { }
};

}
