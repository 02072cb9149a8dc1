#pragma once

// What the pairings with pixman share: our straight-alpha pixels and colours in
// pixman's premultiplied terms.

#include "engine/support/Color.h"

#include <pixman.h>

#include <cstdint>

namespace Bench {

// A straight-alpha 0xAARRGGBB pixel premultiplied, each channel rounded.
inline uint32_t Premultiply(uint32_t pixel)
{
    uint32_t a = pixel >> 24;
    auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | scale(pixel >> 16 & 0xFF) << 16 | scale(pixel >> 8 & 0xFF) << 8 | scale(pixel & 0xFF);
}

// A colour premultiplied, 16 bits a channel.
inline pixman_color_t PixmanColor(Engine::Color const& color)
{
    auto channel = [&](int value) { return static_cast<uint16_t>(value * color.m_Alpha / 255 * 0x101); };
    return pixman_color_t{ channel(color.m_Red), channel(color.m_Green), channel(color.m_Blue),
        static_cast<uint16_t>(color.m_Alpha * 0x101) };
}

// A solid image of the colour; as a mask for the tint, per channel
// (component alpha): the source IN it is our tinted source, premultiplied.
inline pixman_image_t* SolidImage(Engine::Color const& color, bool perChannel)
{
    pixman_color_t solid = PixmanColor(color);
    pixman_image_t* image = pixman_image_create_solid_fill(&solid);
    pixman_image_set_component_alpha(image, perChannel ? 1 : 0);
    return image;
}

}
