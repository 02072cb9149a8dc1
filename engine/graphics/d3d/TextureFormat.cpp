/*
 * Holds the process-wide texture limits and converts single pixels between 32-bit colour and the
 * 16-bit texel formats. The limits start at 64 x 64 and change through the two functions below,
 * while the set of supported formats is written elsewhere.
 */
#include "engine/graphics/d3d/TextureFormat.h"

#include <algorithm>

namespace Engine {

int gMinTextureWidth = 64;
int gMinTextureHeight = 64;
int gMaxTextureWidth = 64;
int gMaxTextureHeight = 64;
int gMaxTextureAspectRatio = 1;
uint32_t gSupportedTextureFormats = 0;

void ResetTextureLimits()
{
    gMinTextureWidth = gMinTextureHeight = 64;
    gMaxTextureWidth = gMaxTextureHeight = 64;
    gMaxTextureAspectRatio = 1;
}

void SetTextureLimits(int minWidth, int minHeight, int maxWidth, int maxHeight, int maxAspectRatio)
{
    if (maxWidth == 0) {
        ResetTextureLimits();
        return;
    }
    // With this cap, sides that reach the size table in GetBestTextureDimensions are below 1024,
    // within its range.
    gMaxTextureWidth = std::min(maxWidth, 1024);
    gMaxTextureHeight = std::min(maxHeight, 1024);
    gMinTextureWidth = std::max(minWidth, 1);
    gMinTextureHeight = std::max(minHeight, 1);
    // No two sides from 1 to 1024 reach this ratio, so it never widens a piece.
    gMaxTextureAspectRatio = maxAspectRatio == 0 ? 65536 : maxAspectRatio;
}

uint16_t ToA4R4G4B4(uint32_t c)
{
    // 0x80FF4020 becomes 0x8F42, which FromA4R4G4B4 turns into 0x88F04020.
    return static_cast<uint16_t>(
        ((c >> 16) & 0xF000) | ((c >> 12) & 0x0F00) | ((c >> 8) & 0x00F0) | ((c >> 4) & 0x000F));
}

uint16_t ToR5G6B5(uint32_t c)
{
    return static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}

uint32_t FromA4R4G4B4(uint16_t t)
{
    uint32_t a = (t >> 12) & 0xF, r = (t >> 8) & 0xF, g = (t >> 4) & 0xF, b = t & 0xF;
    return (a * 17) << 24 | (r * 16) << 16 | (g * 16) << 8 | b * 16;
}

uint32_t FromR5G6B5(uint16_t t)
{
    uint32_t r = (t >> 11) & 0x1F, g = (t >> 5) & 0x3F, b = t & 0x1F;
    return 0xFF000000u | (r * 8) << 16 | (g * 4) << 8 | b * 8;
}

int TexelBytes(TextureFormat format)
{
    return format == TEXTURE_FORMAT_A8R8G8B8 ? 4 : 2;
}

}
