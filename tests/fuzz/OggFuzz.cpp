// Decodes the input as an Ogg Vorbis sound effect, and plays it as an Ogg music
// stream with a seek back and forth.
#include "engine/sound/OggReader.h"
#include "platform/AudioOggFile.h"
#include "tests/engine/sound/MemoryAudioFile.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    plat::AudioData sound;
    Engine::ReadOggSound(std::make_unique<MemoryAudioFile>(data, size), sound);

    if (auto stream = plat::OggVorbisFile::Open(std::make_unique<MemoryAudioFile>(data, size))) {
        std::vector<int16_t> frames(2 * 1024);
        for (int block = 0; block < 64 && stream->Read(frames.data(), 1024) > 0; ++block) { }
        stream->Seek(stream->GetLengthFrames() / 2);
        stream->Read(frames.data(), 1024);
    }
    return 0;
}
