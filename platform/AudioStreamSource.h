#pragma once

#include "platform/AudioFormat.h"

#include <cstdint>
#include <memory>

namespace plat {

// Where a stream's frames come from: a decoder that hands out 16-bit frames on
// demand. The mixer reads it from the audio thread, under the mixer's lock;
// its format and length never change, so they may be asked at any time.
class AudioStreamSource {
public:
    virtual ~AudioStreamSource() = default;

    // The layout of the frames Read gives: 16 bits, one or two channels.
    virtual AudioFormat GetFormat() const = 0;
    virtual int64_t GetLengthFrames() const = 0;
    // Up to count frames of interleaved 16-bit samples; the number of frames
    // given, 0 at the end, negative on a decoding error.
    virtual int64_t Read(int16_t* frames, int64_t count) = 0;
    // Moves to the frame; false when the source cannot go there.
    virtual bool Seek(int64_t frame) = 0;
};

// A decoded sound in memory, read as a stream (8-bit samples become 16-bit).
class AudioMemorySource : public AudioStreamSource {
public:
    explicit AudioMemorySource(std::shared_ptr<AudioData const> data);

    AudioFormat GetFormat() const override;
    int64_t GetLengthFrames() const override;
    int64_t Read(int16_t* frames, int64_t count) override;
    bool Seek(int64_t frame) override;

private:
    std::shared_ptr<AudioData const> m_Data;
    int64_t m_Position = 0;
};

// Widens samples to 16 bits: 8-bit samples are unsigned, 16-bit ones are copied.
void ConvertSamplesTo16Bit(uint8_t const* bytes, int bitsPerSample, int64_t sampleCount, int16_t* samples);

// Reads every frame of the source into sound as 16-bit samples. False when the
// source fails to decode or gives fewer frames than it claims to hold.
bool DecodeWholeSource(AudioStreamSource& source, AudioData& sound);

}
