#pragma once

#include "engine/sound/WavReader.h"
#include "platform/AudioStreamSource.h"

#include <memory>
#include <vector>

namespace Engine {

// A WAV file played as a stream: its samples are read (and widened to 16 bits)
// as the mixer needs them.
class WavStreamSource : public plat::AudioStreamSource {
public:
    // Null when the file is no WAV file the mixer can play (see ReadWavHeader).
    static std::unique_ptr<WavStreamSource> Open(std::unique_ptr<plat::AudioFile> file);

    plat::AudioFormat GetFormat() const override;
    int64_t GetLengthFrames() const override;
    int64_t Read(int16_t* frames, int64_t count) override;
    bool Seek(int64_t frame) override;

private:
    WavStreamSource(std::unique_ptr<plat::AudioFile> file, WavHeader const& header, int64_t dataStart);

    std::unique_ptr<plat::AudioFile> m_File;
    WavHeader m_Header;
    int64_t m_DataStart = 0;
    int64_t m_Position = 0; // frames
    std::vector<uint8_t> m_Scratch;
};

}
