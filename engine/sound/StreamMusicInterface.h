#pragma once

#include "engine/sound/MusicInterface.h"

#include <map>
#include <memory>
#include <string>

namespace plat {
class AudioDevice;
class AudioStream;
class AudioStreamSource;
}

namespace Engine {

// One track of a music player.
struct MusicTrackInfo {
    std::unique_ptr<plat::AudioStream> m_Stream;
    // A sample track (decoded whole, played on its channel) rather than a song.
    bool m_IsSample = false;
    double m_Volume = 0.0;
    // Added to the volume at every Update; 0 while no fade runs.
    double m_VolumeStep = 0.0;
    // Where fades in stop and where PlayMusic starts.
    double m_VolumeCap = 1.0;
    // Stop the track when a fade-out reaches 0.
    bool m_StopWhenFaded = false;
    // Whether a sample track loops.
    bool m_Loop = false;
};

// What the music players over our own audio streams share: the tracks by id,
// their volumes and fades, and the player's volume. A track plays at its
// volume times the player's, both clamped to 0..1. The players differ in how
// they load and start tracks.
class StreamMusicInterface : public MusicInterface {
public:
    ~StreamMusicInterface() override;

    // A track of an Ogg Vorbis or WAV file (told by its content) read through
    // the pak layer; a second load into an id replaces (and frees) the track it
    // held. False for any other file (mp3 files and tracker modules among them)
    // and when there is no sound device.
    bool LoadMusic(int songId, std::string const& fileName) override;

    // Volume 0, the stream stopped (its position kept).
    void StopMusic(int songId) override;
    void StopAllMusic() override;
    void PauseMusic(int songId) override;
    void FadeOutAll(bool stopWhenFaded, double speed) override;
    // Sets the volume (the cap does not limit it) and applies it.
    void SetSongVolume(int songId, double volume) override;
    bool IsPlaying(int songId) override;
    int GetTrackCount() override { return static_cast<int>(m_Tracks.size()); }
    double GetSongVolume(int songId) override;
    double GetTrackVolumeCap(int songId) override;
    double GetTrackLengthSeconds(int songId) override;
    void SetVolume(double volume) override;
    // Every fading track moves by its step: one that passes the cap stops
    // there, one that falls below 0 stays at 0 (and is stopped when asked).
    void Update() override;

protected:
    StreamMusicInterface();

    // Null when the id holds no track.
    MusicTrackInfo* FindTrack(int songId);
    // A stream of the source on the sound device; null without a source or a device.
    std::unique_ptr<plat::AudioStream> OpenStream(std::unique_ptr<plat::AudioStreamSource> source);
    // Stores the track under the id; an id that holds a track keeps it, and
    // the new one is freed.
    void StoreTrack(int songId, MusicTrackInfo track);
    void ApplyVolume(MusicTrackInfo& track);

    std::map<int, MusicTrackInfo> m_Tracks;

private:
    std::shared_ptr<plat::AudioDevice> m_Device;
    double m_MasterVolume = 1.0;
};

}
