#pragma once

#include "platform/AudioStreamSource.h"

#include <cstdint>
#include <memory>

namespace plat {

class AudioMixer;

// A piece of music decoded while it plays, with the controls of a music
// library's stream: play (from the start or on from where it stands), stop
// (keeping the position), pause and resume, looping to a loop start, a position
// in bytes of its 16-bit frames, a linear gain and its length. Every call is
// safe against the audio thread.
class AudioStream {
public:
    enum class Activity { Stopped = 0, Playing = 1, Paused = 3 };

    // A stream of the source on the mixer; null when the source's layout cannot
    // be played or the mixer has no free voice.
    static std::unique_ptr<AudioStream> Create(AudioMixer& mixer, std::unique_ptr<AudioStreamSource> source);
    ~AudioStream();
    AudioStream(AudioStream const&) = delete;
    AudioStream& operator=(AudioStream const&) = delete;

    // Plays from the start when restart is set or the stream has played to its
    // end, else on from the current position (a paused stream resumes).
    void Play(bool restart);
    void Stop();
    // Pauses a playing stream; a stopped one stays stopped.
    void Pause();
    Activity GetActivity() const;

    // A looping stream goes back to its loop start frame (0 at first) at its end.
    void SetLooping(bool looping);
    void SetLoopStart(int64_t frame);
    // Moves to the frame at this byte offset of the 16-bit frames (bounded by the
    // length); false when the decoder cannot go there.
    bool SetPosition(uint64_t bytes);

    // Clamped to 0..1.
    void SetGain(double gain);
    double GetGain() const;

    double GetLengthSeconds() const;

private:
    AudioStream(AudioMixer& mixer, std::unique_ptr<AudioStreamSource> source, int voice);
    // Puts the decoder at the frame and empties the decoded block; the caller holds the lock.
    bool MoveTo(int64_t frame);

    AudioMixer& m_Mixer;
    std::unique_ptr<AudioStreamSource> m_Source;
    int m_Voice = -1;
};

}
