/*
 * Turns the bytes of an uncompressed DDS file into a texture with padded rows and reads single
 * pixels back from it. DecodeDds checks the header step by step, matches its bit count and masks
 * against a small format table, and copies the rows only once the sizes are known to fit. GetPixel
 * relies on the format and pitch stored by that decoding.
 */
#include "particles/library/DdsTexture.h"

#include <cstring>

namespace gk::graphics {

namespace {

    constexpr size_t kHeaderSize = 128;
    constexpr uint32_t kRgbFlag = 0x40;

    uint32_t ReadWord(uint8_t const* data, size_t offset)
    {
        // Built byte by byte, low byte first, so neither the alignment of data nor the machine's
        // byte order matters. The caller makes sure that four bytes exist at offset.
        return static_cast<uint32_t>(data[offset]) | (static_cast<uint32_t>(data[offset + 1]) << 8)
            | (static_cast<uint32_t>(data[offset + 2]) << 16) | (static_cast<uint32_t>(data[offset + 3]) << 24);
    }

    struct FormatT {
        Engine::TextureFormat m_Format;
        uint32_t m_BitCount;
        uint32_t m_Masks[4]; // red, green, blue, alpha
    };

    constexpr FormatT kFormats[] = {
        { Engine::TEXTURE_FORMAT_A8R8G8B8, 32, { 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000 } },
        { Engine::TEXTURE_FORMAT_A4R4G4B4, 16, { 0x0F00, 0x00F0, 0x000F, 0xF000 } },
    };

    FormatT const* FindFormat(uint8_t const* header)
    {
        uint32_t const bitCount = ReadWord(header, 88);
        for (FormatT const& format : kFormats) {
            if (format.m_BitCount != bitCount)
                continue;
            for (size_t channel = 0; channel < 4; ++channel) {
                // A mask mismatch ends the search at once, which works because each bit count
                // occurs once in the table. A second 32-bit or 16-bit entry would never be reached
                // unless this moved on to the next format.
                if (ReadWord(header, 92 + channel * 4) != format.m_Masks[channel])
                    return nullptr;
            }
            return &format;
        }
        return nullptr;
    }

}

uint32_t CDdsTexture::GetPixel(int32_t x, int32_t y) const
{
    // x and y must lie inside the texture; they are used as they come.
    size_t const offset = static_cast<size_t>(y) * static_cast<size_t>(m_Pitch);
    if (m_Format == Engine::TEXTURE_FORMAT_A4R4G4B4) {
        size_t const at = offset + static_cast<size_t>(x) * 2;
        return Engine::FromA4R4G4B4(static_cast<uint16_t>(m_Pixels[at] | (m_Pixels[at + 1] << 8)));
    }
    return ReadWord(m_Pixels.data(), offset + static_cast<size_t>(x) * 4);
}

DdsResult DecodeDds(uint8_t const* data, size_t size, int32_t largestSide, CDdsTexture& texture)
{
    // This has to come first: the header reads below reach up to byte 107, and the later
    // subtraction of the header size from size would wrap around.
    if (size < kHeaderSize)
        return DDS_SHORT_HEADER;
    if (std::memcmp(data, "DDS ", 4) != 0)
        return DDS_BAD_FILE;
    if ((ReadWord(data, 80) & kRgbFlag) == 0)
        return DDS_BAD_FILE;
    FormatT const* format = FindFormat(data);
    if (!format)
        return DDS_BAD_FILE;
    uint32_t const height = ReadWord(data, 12);
    uint32_t const width = ReadWord(data, 16);
    // A limit of zero or below becomes 0, which refuses every image.
    uint32_t const largest = largestSide > 0 ? static_cast<uint32_t>(largestSide) : 0;
    if (width < 1 || height < 1 || width > largest || height > largest)
        return DDS_BAD_FILE;
    // The sides are at most the largest texture side, so these products fit in
    // 64 bits however large the header claims the image is.
    uint64_t const bytesPerTexel = format->m_BitCount / 8;
    uint64_t const rowBytes = bytesPerTexel * width;
    // Only too little data is refused; bytes after the top level, such as smaller mip levels, are
    // ignored.
    if (rowBytes * height > size - kHeaderSize)
        return DDS_BAD_FILE;

    // Nothing is written before this point, so a refused file leaves the caller's texture
    // unchanged.
    texture.m_Format = format->m_Format;
    texture.m_Width = static_cast<int32_t>(width);
    texture.m_Height = static_cast<int32_t>(height);
    // Rounds up to a multiple of 4: three 16-bit texels take 6 bytes and get a pitch of 8.
    texture.m_Pitch = static_cast<int32_t>((rowBytes + 3) & ~uint64_t(3));
    texture.m_Pixels.assign(static_cast<size_t>(texture.m_Pitch) * height, 0);
    // Copied row by row because the file's rows are packed while the texture's rows may end in
    // padding, which stays zero.
    for (uint32_t row = 0; row < height; ++row) {
        std::memcpy(texture.m_Pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(texture.m_Pitch),
            data + kHeaderSize + row * rowBytes, static_cast<size_t>(rowBytes));
    }
    return DDS_OK;
}

}
