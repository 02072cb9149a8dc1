/*
 * Scales the four channels of a memory image in place, working on the 256 palette entries if it
 * has a palette and on its pixels otherwise, then marks the bits as changed.
 */
#include "engine/graphics/ColorizeImage.h"

#include "engine/graphics/MemoryImage.h"

#include <algorithm>

namespace Engine {

void ColorizeImage(Image* image, Color const& color)
{
    auto* memoryImage = dynamic_cast<MemoryImage*>(image);
    if (!memoryImage)
        return;
    uint32_t* values = memoryImage->m_Palette ? memoryImage->m_Palette.get() : memoryImage->GetBits();
    size_t count = memoryImage->m_Palette ? 256 : static_cast<size_t>(memoryImage->m_Width) * memoryImage->m_Height;
    // Channel factors in the order of the pixel's bytes: blue, green, red, alpha.
    int64_t factor[4] = { color.m_Blue, color.m_Green, color.m_Red, color.m_Alpha };
    // One factor above 255 moves all four channels to the clamped division. The shift darkens
    // slightly even at factor 255: 200 becomes 199, where the division keeps 200.
    bool brightens = std::any_of(factor, factor + 4, [](int64_t f) { return f > 255; });
    for (size_t i = 0; i < count; ++i) {
        uint32_t pixel = values[i];
        uint32_t result = 0;
        for (int c = 0; c < 4; ++c) {
            int64_t channel = (pixel >> (8 * c)) & 0xFF;
            int64_t scaled = brightens ? std::min<int64_t>(255, channel * factor[c] / 255) : (channel * factor[c]) >> 8;
            result |= (static_cast<uint32_t>(scaled) & 0xFF) << (8 * c);
        }
        values[i] = result;
    }
    memoryImage->MarkBitsChanged();
}

}
