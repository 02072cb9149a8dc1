#pragma once

#include <cstdint>
#include <string>

namespace Engine {

class MemoryImage;

// The decimal digits of value with a comma between every group of three,
// counted from the right (1234567 gives "1,234,567"); "" for a negative value.
std::string CommaSeparate(int64_t value);

// What one image holds in memory, part by part, in bytes (0 for a part it
// lacks), for the image dump and the video statistics.
struct ImageMemory {
    int64_t m_Bits = 0;
    int64_t m_Surface = 0;
    int64_t m_Palette = 0;
    int64_t m_NativeAlpha = 0;
    int64_t m_RLAlpha = 0;
    int64_t m_RLAdditive = 0;
    int64_t m_Texture = 0;
    // The texture's pixel format code; 0 without texture data.
    uint32_t m_TextureFormat = 0;

    int64_t Total() const
    {
        return m_Bits + m_Surface + m_Palette + m_NativeAlpha + m_RLAlpha + m_RLAdditive + m_Texture;
    }
};

ImageMemory MeasureImageMemory(MemoryImage& image);

// "A8R8G8B8", "A4R4G4B4", "R5G6B5" or "Palette8" for the codes 1, 2, 4 and 8; "" for any other.
std::string TextureFormatName(uint32_t format);

}
