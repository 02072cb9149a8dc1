#include "engine/graphics/imagefile/TgaReader.h"

#include <cstdint>

#include "engine/graphics/imagefile/DecoderCommon.h"

namespace ImageLib {

namespace {

    // The 18-byte header; the fields before the size are not used.
    constexpr int kHeaderSize = 18;
    constexpr int kWidthOffset = 12;
    constexpr int kHeightOffset = 14;
    constexpr int kDepthOffset = 16;
    constexpr int kDescriptorOffset = 17;
    constexpr uint8_t kRequiredDepth = 32;
    constexpr uint8_t kRequiredDescriptor = 0x28; // top-left origin, 8 alpha bits

}

std::unique_ptr<Image> ReadTGAImage(char const* fileName)
{
    PakFilePtr file = OpenImageFile(fileName);
    if (!file)
        return nullptr;

    uint8_t header[kHeaderSize];
    if (PakFileRead(header, 1, kHeaderSize, file.get()) != kHeaderSize) {
        LogImageError(fileName, "TGA header is incomplete");
        return nullptr;
    }
    uint8_t depth = header[kDepthOffset];
    uint8_t descriptor = header[kDescriptorOffset];
    if (depth != kRequiredDepth || descriptor != kRequiredDescriptor) {
        LogImageError(fileName,
            "TGA of depth %d and descriptor 0x%02X is not supported (only 32-bit, top-left, 8 alpha bits)", depth,
            descriptor);
        return nullptr;
    }

    std::unique_ptr<Image> image
        = AllocateImage(ReadLittle16(header + kWidthOffset), ReadLittle16(header + kHeightOffset), fileName);
    if (!image)
        return nullptr;
    // The file's pixels are blue, green, red, alpha, top row first: the bytes of the
    // image's own layout, so they are read straight into it.
    size_t count = static_cast<size_t>(image->m_Width) * static_cast<size_t>(image->m_Height);
    if (PakFileRead(image->m_Bits.get(), 4, static_cast<int>(count), file.get()) != count) {
        LogImageError(fileName, "TGA pixel data is shorter than its %d x %d pixels", image->m_Width, image->m_Height);
        return nullptr;
    }
    return image;
}

}
