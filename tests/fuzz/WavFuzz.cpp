// Reads the input as a sound effect in the WAV and Sun audio formats, and plays
// it as a WAV music stream with a seek back and forth.
#include "engine/sound/AuReader.h"
#include "engine/sound/WavReader.h"
#include "engine/sound/WavStreamSource.h"
#include "tests/engine/sound/MemoryAudioFile.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    plat::AudioData sound;
    MemoryAudioFile wav(data, size);
    Engine::ReadWavSound(wav, sound);
    MemoryAudioFile au(data, size);
    Engine::ReadAuSound(au, sound);

    if (auto stream = Engine::WavStreamSource::Open(std::make_unique<MemoryAudioFile>(data, size))) {
        std::vector<int16_t> frames(2 * 512);
        while (stream->Read(frames.data(), 512) > 0) { }
        stream->Seek(stream->GetLengthFrames() / 2);
        stream->Read(frames.data(), 512);
    }
    return 0;
}
