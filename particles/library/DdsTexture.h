#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graphics/d3d/TextureFormat.h"

namespace gk::graphics {

// The pixels of an uncompressed DDS texture, top level only, in the texel form
// the 3D renderer uploads: 32-bit A8R8G8B8 or 16-bit A4R4G4B4 words, rows of
// m_Pitch bytes (each row starts on a 4-byte boundary), top row first.
struct CDdsTexture {
    Engine::TextureFormat m_Format = Engine::TEXTURE_FORMAT_NONE;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Pitch = 0;
    std::vector<uint8_t> m_Pixels;

    // The pixel at (x, y) as 0xAARRGGBB (a 4444 texel widened).
    uint32_t GetPixel(int32_t x, int32_t y) const;
};

// The loader's error codes, as the particle host records them.
enum DdsResult : int32_t {
    DDS_OK = 0,
    // The file holds less than a whole header.
    DDS_SHORT_HEADER = 3,
    // Not a DDS file, not an uncompressed 8888 or 4444 format, a side outside
    // 1 to the largest texture side, or less pixel data than the header says.
    DDS_BAD_FILE = 4,
};

// Decodes the DDS file held in data; on success fills texture. The header is
// 128 bytes: the magic "DDS ", height at 12 and width at 16, the pixel format
// flags at 80 (the RGB flag 0x40 required), the bit count at 88 and the four
// channel masks at 92; the pixel rows follow without padding.
DdsResult DecodeDds(uint8_t const* data, size_t size, int32_t largestSide, CDdsTexture& texture);

}
