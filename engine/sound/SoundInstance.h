#pragma once

namespace Engine {

// One playing (or ready) sound effect, handed out by the sound manager for a
// sound id. The manager owns every instance; a caller that plays an effect once
// with auto-release does not touch it again and the manager reclaims it when it
// has finished.
//
// Volumes are linear factors 0..1; pans run from -10000 (full left) to 10000
// (full right). The instance's own volume and pan combine with its base values
// (the sound id's) and, for the volume, the manager's effects volume.
class SoundInstance {
public:
    virtual ~SoundInstance() = default;

    // Stops the sound and marks the instance released: the manager may reuse its channel.
    virtual void Release() = 0;

    virtual void SetBaseVolume(double volume) = 0;
    virtual void SetBasePan(int pan) = 0;
    // Plays at the sound's own frequency moved by steps semitones (not cumulative).
    virtual void AdjustPitch(double steps) = 0;

    virtual void SetVolume(double volume) = 0;
    virtual void SetPan(int pan) = 0;

    // Plays from the start; with autoRelease the instance releases itself once it
    // has finished. False when nothing can be played (a silent instance).
    virtual bool Play(bool looping, bool autoRelease) = 0;
    // Stops and rewinds; clears auto-release.
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    // True once released; a finished auto-release instance releases itself here.
    virtual bool IsReleased() = 0;

    // The instance's own volume (not its base volume).
    virtual double GetVolume() = 0;
};

}
