/*
 * Formats counts and format codes as text and works out an image's memory use. The sizes are
 * computed from the image's dimensions and from which buffers exist, while the texture size is
 * read from the image's texture data.
 */
#include "engine/app/Diagnostics.h"

#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/d3d/TextureData.h"
#include "engine/graphics/display/DDImage.h"

namespace Engine {

std::string CommaSeparate(int64_t value)
{
    if (value < 0)
        return "";
    std::string digits = std::to_string(value);
    std::string result;
    for (size_t i = 0; i < digits.size(); ++i) {
        // The test counts the digits still to be written: 1234567 gets commas before indexes 1 and
        // 4. The i > 0 part keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += ',';
        result += digits[i];
    }
    return result;
}

ImageMemory MeasureImageMemory(MemoryImage& image)
{
    // Widened before multiplying, so the product is formed in 64 bits.
    int64_t pixels = static_cast<int64_t>(image.GetWidth()) * image.GetHeight();
    ImageMemory memory;
    if (image.m_Bits)
        memory.m_Bits = 4 * pixels;
    if (auto* display = dynamic_cast<DDImage*>(&image); display && display->m_Surface)
        memory.m_Surface = 4 * pixels;
    if (image.m_Palette)
        memory.m_Palette = pixels + 1024;
    // A palette image counts a fixed 1024 bytes here, whatever its size.
    if (image.m_NativeAlpha)
        memory.m_NativeAlpha = image.m_Palette ? 1024 : 4 * pixels;
    if (image.m_RLAlpha)
        memory.m_RLAlpha = pixels;
    if (image.m_RLAdditive)
        memory.m_RLAdditive = pixels;
    if (image.m_TextureData) {
        memory.m_Texture = image.m_TextureData->m_TexMemSize;
        memory.m_TextureFormat = image.m_TextureData->m_PixelFormat;
    }
    return memory;
}

std::string TextureFormatName(uint32_t format)
{
    switch (format) {
    case 1: return "A8R8G8B8";
    case 2: return "A4R4G4B4";
    case 4: return "R5G6B5";
    case 8: return "Palette8";
    default: return "";
    }
}

}
