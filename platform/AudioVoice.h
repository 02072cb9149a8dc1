#pragma once

#include "platform/AudioFormat.h"
#include "platform/AudioStreamSource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

// One input of the mixer, seen only by the mixer, AudioBuffer and AudioStream:
// either a whole sound in memory (a sound buffer) or a decoder read block by
// block (a stream). Every field is guarded by the mixer's lock.
struct AudioVoice {
    enum class State { Stopped, Playing, Paused };

    bool m_InUse = false;
    State m_State = State::Stopped;

    // A sound buffer's samples, shared with its duplicates.
    std::shared_ptr<AudioData const> m_Data;
    // A stream's decoder; its frames pass through m_Block, whose frame 0 is the
    // last frame of the block before so that interpolation runs across blocks.
    AudioStreamSource* m_Source = nullptr;
    std::vector<int16_t> m_Block;
    int64_t m_BlockFrames = 0;
    bool m_Ended = false; // a stream played to its end

    AudioFormat m_Format;
    // The play position in frames, 32.32 fixed point; a stream's counts from the
    // start of its block.
    uint64_t m_Position = 0;
    uint32_t m_Frequency = kAudioOutputRate;
    bool m_Looping = false;
    int64_t m_LoopStart = 0; // the frame a looping stream goes back to

    int m_Volume = 0; // hundredths of a decibel, -10000..0
    int m_Pan = 0; // -10000 (left only) .. 10000 (right only)
    double m_Gain = 1.0; // a stream's linear gain, 0..1
    // The volume, pan and gain as factors of the two output channels, 16.16 fixed point.
    int32_t m_GainLeft = 65536;
    int32_t m_GainRight = 65536;

    void UpdateGains();
    // Adds this voice's next frames (output rate, stereo) to the accumulator.
    void Mix(int32_t* accumulator, int frames);
    // Empties a stream's block so that the next mix decodes from the source's position.
    void ResetBlock();

private:
    void MixMemory(int32_t* accumulator, int frames);
    void MixStream(int32_t* accumulator, int frames);
    // Moves the block's last frame to its start and decodes behind it, looping
    // the source when asked; false when no frame came.
    bool RefillBlock();
};

}
