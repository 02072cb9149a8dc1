#pragma once

#include <cstdint>

namespace Engine {

// The texel formats of image textures, as bits so that a set of them fits in
// one word (gSupportedTextureFormats). 0 stands for none.
enum TextureFormat : uint32_t {
    TEXTURE_FORMAT_NONE = 0,
    TEXTURE_FORMAT_A8R8G8B8 = 1,
    TEXTURE_FORMAT_A4R4G4B4 = 2,
    TEXTURE_FORMAT_R5G6B5 = 4,
};

// The device's texture limits and formats, one set for the process, written
// by the renderer on the main thread.
extern int gMinTextureWidth;
extern int gMinTextureHeight;
extern int gMaxTextureWidth;
extern int gMaxTextureHeight;
extern int gMaxTextureAspectRatio;
extern uint32_t gSupportedTextureFormats;

// Back to the limits of a renderer that has seen no device: 64 x 64 pieces only.
void ResetTextureLimits();
// The limits of a device from its largest and smallest texture sides and its
// largest aspect (0: no limit). A largest side of 0 keeps 64 x 64 pieces; the
// largest used is 1024.
void SetTextureLimits(int minWidth, int minHeight, int maxWidth, int maxHeight, int maxAspectRatio);

// Texel conversion: an image pixel (0xAARRGGBB) to a texel and back. The
// 4-4-4-4 texel keeps the top four bits of each channel; its colour comes
// back with the low bits 0 and its alpha spread over the byte (times 17, so
// that 15 is opaque again). The 5-6-5 texel comes back opaque with the low
// bits 0.
uint16_t ToA4R4G4B4(uint32_t argb);
uint16_t ToR5G6B5(uint32_t argb);
uint32_t FromA4R4G4B4(uint16_t texel);
uint32_t FromR5G6B5(uint16_t texel);
int TexelBytes(TextureFormat format);

}
