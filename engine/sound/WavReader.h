#pragma once

#include "platform/AudioFile.h"
#include "platform/AudioFormat.h"

#include <cstdint>

namespace Engine {

// RIFF WAVE files with PCM samples: plain WAV files and the files of the sound
// cache, which add a "dep " chunk (the source file's name and last-write time)
// and an "xor " chunk (the key every sample byte is scrambled with).

// What the chunks before the samples say.
struct WavHeader {
    // What a file without a "fmt " chunk before its "data" chunk plays as.
    plat::AudioFormat m_Format{ 1, 22050, 16 };
    uint8_t m_Key = 0;
    uint32_t m_DataSize = 0;
};

// Walks the chunks up to "data" (honouring the pad byte after a chunk of odd
// size) and leaves the file at the first sample byte. False for a file that is
// no RIFF WAVE, a format other than PCM or one the mixer cannot play, a cache
// file whose source has changed or gone, a "data" chunk longer than the file,
// and a file without a "data" chunk.
bool ReadWavHeader(plat::AudioFile& file, WavHeader& header);

// The whole sound, unscrambled. False as ReadWavHeader, and when the samples
// cannot all be read; sound is then unchanged.
bool ReadWavSound(plat::AudioFile& file, plat::AudioData& sound);

}
