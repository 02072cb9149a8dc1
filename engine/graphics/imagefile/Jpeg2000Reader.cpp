/*
 * Loads a JPEG 2000 image through the pak file layer into an Image. ReadJPEG2000Image wraps the
 * open file in a Jpeg2000Stream, lets Jpeg2000Codec read the header, allocates the image from that
 * size and decodes straight into it. Two atomic flags shared by all loads say whether the codec is
 * available and whether its version was checked.
 */
#include "engine/graphics/imagefile/Jpeg2000Reader.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "engine/graphics/imagefile/DecoderCommon.h"
#include "engine/graphics/imagefile/ImageLib.h"
#include "engine/graphics/imagefile/Jpeg2000Codec.h"

namespace ImageLib {

namespace {

    // The first release whose interface the reader uses.
    constexpr uint32_t kMinimumCodecVersion = 0x020000;

    std::atomic<bool> gJpeg2000CodecLoaded{ false };
    // The codec's version is checked on the first JPEG 2000 load.
    std::atomic<bool> gJpeg2000CodecChecked{ false };

    bool J2KStreamSeek(void* stream, uint64_t offset)
    {
        return PakFileSeek(static_cast<PakFileHandle*>(stream), static_cast<long>(offset), SEEK_SET) == 0;
    }

    size_t J2KStreamRead(void* buffer, size_t count, void* stream)
    {
        return PakFileRead(buffer, 1, static_cast<int>(count), static_cast<PakFileHandle*>(stream));
    }

}

void LoadJpeg2000Codec()
{
    gJpeg2000CodecLoaded = true;
}

void FreeJpeg2000Codec()
{
    gJpeg2000CodecLoaded = false;
    // Cleared too, so that the version is checked again after the next LoadJpeg2000Codec.
    gJpeg2000CodecChecked = false;
}

std::unique_ptr<Image> ReadJPEG2000Image(char const* fileName)
{
    // Leaves before the file is opened, and logs nothing.
    if (!gJpeg2000CodecLoaded)
        return nullptr;
    PakFilePtr file = OpenImageFile(fileName);
    if (!file)
        return nullptr;
    // exchange returns the old value, so only the first load after a reset compares versions. A
    // codec that is too old is switched off, and later loads end at the test above.
    if (!gJpeg2000CodecChecked.exchange(true) && Jpeg2000Codec::GetVersion() < kMinimumCodecVersion) {
        LogImageError(fileName, "JPEG 2000 codec version 0x%06X is too old", Jpeg2000Codec::GetVersion());
        FreeJpeg2000Codec();
        return nullptr;
    }

    Jpeg2000Stream stream;
    stream.m_Context = file.get();
    stream.m_Seek = J2KStreamSeek;
    stream.m_Read = J2KStreamRead;
    PakFileSeek(file.get(), 0, SEEK_END);
    // A negative position becomes 0 instead of a huge unsigned size.
    stream.m_Size = static_cast<uint64_t>(std::max(PakFileTell(file.get()), 0));
    // Open reads the signature from the current position, so the file must be rewound.
    PakFileSeek(file.get(), 0, SEEK_SET);

    // Declared after the file, so it is destroyed before the handle its stream uses.
    Jpeg2000Codec codec;
    if (!codec.Open(stream)) {
        LogImageError(fileName, "JPEG 2000: %s", codec.GetLastError().c_str());
        return nullptr;
    }
    Jpeg2000Info info = codec.GetInfo();
    std::unique_ptr<Image> image = AllocateImage(info.m_Width, info.m_Height, fileName);
    if (!image)
        return nullptr;
    size_t pitch = static_cast<size_t>(image->m_Width) * 4;
    if (!codec.Decode(image->m_Bits.get(), pitch * static_cast<size_t>(image->m_Height), pitch)) {
        LogImageError(fileName, "JPEG 2000: %s", codec.GetLastError().c_str());
        return nullptr;
    }
    codec.Close();
    if (gForceOpaqueJPEG2000) {
        uint32_t* pixel = image->m_Bits.get();
        // pitch / 4 is the width, so this counts every pixel; the OR leaves the colours alone.
        for (size_t count = pitch / 4 * static_cast<size_t>(image->m_Height); count > 0; --count)
            *pixel++ |= 0xFF000000u;
    }
    return image;
}

}
