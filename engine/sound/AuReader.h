#pragma once

#include "platform/AudioFile.h"
#include "platform/AudioFormat.h"

#include <cstdint>

namespace Engine {

// Sun audio files (magic ".snd", big-endian header): 8-bit mu-law samples
// expand to 16 bits, 8-bit linear samples stay 8 bits. False for another magic
// or encoding, a layout the mixer cannot play, a header whose data lies beyond
// the file, and a file that ends early; sound is then unchanged.
bool ReadAuSound(plat::AudioFile& file, plat::AudioData& sound);

// One mu-law byte as a 16-bit sample, by the engine's own expansion table.
int16_t ExpandMuLaw(uint8_t byte);

}
