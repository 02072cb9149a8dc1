#pragma once

#include <cstdint>
#include <vector>

namespace plat {

// The mixer's output: 44,100 frames a second of 16-bit signed stereo.
constexpr int kAudioOutputRate = 44100;
constexpr int kAudioOutputChannels = 2;

// The layout of PCM samples: 8-bit unsigned or 16-bit signed little-endian,
// channels interleaved frame by frame.
struct AudioFormat {
    int m_Channels = 1;
    int m_SampleRate = kAudioOutputRate;
    int m_BitsPerSample = 16;

    int BlockAlign() const { return m_Channels * m_BitsPerSample / 8; }
    // One or two channels of 8 or 16 bits at 100 to 100,000 frames a second: the
    // layouts the mixer plays.
    bool IsPlayable() const;
    bool operator==(AudioFormat const& other) const;
    bool operator!=(AudioFormat const& other) const { return !(*this == other); }
};

// A whole decoded sound: its layout and its sample bytes.
struct AudioData {
    AudioFormat m_Format;
    std::vector<uint8_t> m_Bytes;

    // Whole frames; a trailing partial frame is not played.
    int64_t FrameCount() const;
};

}
