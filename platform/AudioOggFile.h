#pragma once

#include "platform/AudioFile.h"
#include "platform/AudioStreamSource.h"

#include <memory>

namespace plat {

// An Ogg Vorbis file decoded with Tremor into 16-bit frames, read through an
// AudioFile. The layout is the first logical stream's; decoding ends where a
// chained stream changes the channel count.
class OggVorbisFile : public AudioStreamSource {
public:
    // Opens the file as Ogg Vorbis; null when it is none (or is damaged before
    // its first sound). The OggVorbisFile owns the file from then on.
    static std::unique_ptr<OggVorbisFile> Open(std::unique_ptr<AudioFile> file);
    ~OggVorbisFile() override;
    OggVorbisFile(OggVorbisFile const&) = delete;
    OggVorbisFile& operator=(OggVorbisFile const&) = delete;

    AudioFormat GetFormat() const override { return m_Format; }
    // The frames the stream says it holds (all its links).
    int64_t GetLengthFrames() const override { return m_LengthFrames; }
    int64_t Read(int16_t* frames, int64_t count) override;
    bool Seek(int64_t frame) override;

private:
    struct Decoder;
    explicit OggVorbisFile(std::unique_ptr<AudioFile> file);

    std::unique_ptr<AudioFile> m_File;
    std::unique_ptr<Decoder> m_Decoder;
    AudioFormat m_Format;
    int64_t m_LengthFrames = 0;
};

}
