/*
 * Lets Tremor read an AudioFile through four C callbacks and hands out the decoded 16-bit frames.
 * Open builds the object, opens the decoder on it and accepts the file once its layout and total
 * length are known. Read then gathers frames across short reads, gaps and chained links, and Seek
 * moves the decoder to a frame.
 */
#include "platform/AudioOggFile.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace plat {

// Defined here so that the header needs no Tremor types; the destructor must therefore stay in
// this file too.
struct OggVorbisFile::Decoder {
    OggVorbis_File m_File{};
};

namespace {

    // A damaged file may report gap after gap; past this many in a row it counts as broken.
    constexpr int kMaxHolesInARow = 64;

    size_t ReadCallback(void* buffer, size_t size, size_t count, void* source)
    {
        if (size == 0)
            return 0;
        // Tremor expects fread's result, a count of whole items, where AudioFile gives bytes.
        return static_cast<AudioFile*>(source)->Read(buffer, size * count) / size;
    }

    int SeekCallback(void* source, ogg_int64_t offset, int whence)
    {
        AudioFile::Origin const origin = whence == SEEK_CUR ? AudioFile::Origin::Current
            : whence == SEEK_END                            ? AudioFile::Origin::End
                                                            : AudioFile::Origin::Start;
        return static_cast<AudioFile*>(source)->Seek(offset, origin) ? 0 : -1;
    }

    // The file belongs to the OggVorbisFile, which closes it after the decoder.
    int CloseCallback(void*)
    {
        return 0;
    }

    long TellCallback(void* source)
    {
        return static_cast<long>(static_cast<AudioFile*>(source)->Tell());
    }

}

OggVorbisFile::OggVorbisFile(std::unique_ptr<AudioFile> file)
    : m_File(std::move(file))
    , m_Decoder(std::make_unique<Decoder>())
{
}

// The body runs before the members are destroyed, so the AudioFile is still there while Tremor
// clears its state.
OggVorbisFile::~OggVorbisFile()
{
    // Also after a failed open, which may still hold what it allocated.
    ov_clear(&m_Decoder->m_File);
}

std::unique_ptr<OggVorbisFile> OggVorbisFile::Open(std::unique_ptr<AudioFile> file)
{
    if (!file)
        return nullptr;
    // Built before the decoder is opened, so that each failing return below clears the decoder and
    // closes the file through the destructor.
    std::unique_ptr<OggVorbisFile> ogg(new OggVorbisFile(std::move(file)));
    ov_callbacks const callbacks{ ReadCallback, SeekCallback, CloseCallback, TellCallback };
    if (ov_open_callbacks(ogg->m_File.get(), &ogg->m_Decoder->m_File, nullptr, 0, callbacks) < 0)
        return nullptr;

    vorbis_info const* info = ov_info(&ogg->m_Decoder->m_File, -1);
    // Negative when the file cannot seek, so such a file is turned down here.
    ogg_int64_t const total = ov_pcm_total(&ogg->m_Decoder->m_File, -1);
    if (!info || total < 0)
        return nullptr;
    ogg->m_Format.m_Channels = info->channels;
    ogg->m_Format.m_SampleRate = static_cast<int>(std::min<long>(info->rate, INT_MAX));
    ogg->m_Format.m_BitsPerSample = 16;
    ogg->m_LengthFrames = total;
    if (!ogg->m_Format.IsPlayable())
        return nullptr;
    return ogg;
}

int64_t OggVorbisFile::Read(int16_t* frames, int64_t count)
{
    int const frameBytes = m_Format.BlockAlign();
    int64_t given = 0;
    int holes = 0;
    while (given < count) {
        // At most 4096 frames a call, 16,384 bytes in stereo, so the byte count fits an int
        // whatever count is.
        int const want = static_cast<int>(std::min<int64_t>(count - given, 4096) * frameBytes);
        int link = 0;
        long const got
            = ov_read(&m_Decoder->m_File, reinterpret_cast<char*>(frames + given * m_Format.m_Channels), want, &link);
        // The 64th gap in a row is not skipped and falls through to the error return.
        if (got == OV_HOLE && ++holes < kMaxHolesInARow)
            continue; // a gap in the data: decoding goes on after it
        // Frames decoded before the error are still handed out; -1 comes back just when there are
        // none.
        if (got < 0)
            return given > 0 ? given : -1;
        if (got == 0)
            break;
        vorbis_info const* info = ov_info(&m_Decoder->m_File, link);
        // The samples just decoded have another channel count; given is not advanced over them, so
        // the caller does not see them.
        if (!info || info->channels != m_Format.m_Channels)
            break;
        given += got / frameBytes;
        holes = 0;
    }
    return given;
}

bool OggVorbisFile::Seek(int64_t frame)
{
    return ov_pcm_seek(&m_Decoder->m_File, frame) == 0;
}

}
