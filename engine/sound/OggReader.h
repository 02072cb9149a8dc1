#pragma once

#include "platform/AudioFile.h"
#include "platform/AudioFormat.h"

#include <memory>

namespace Engine {

// Decodes a whole Ogg Vorbis file into 16-bit samples of its channels and rate.
// False when the file is no Ogg Vorbis, fails to decode or gives fewer frames
// than it says it holds; sound is then unchanged.
bool ReadOggSound(std::unique_ptr<plat::AudioFile> file, plat::AudioData& sound);

}
