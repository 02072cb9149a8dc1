#pragma once

#include "engine/graphics/TexelView.h"
#include "engine/support/Color.h"

#include <cstdint>

// The pixels of a rotated blit on a memory image: each destination pixel is
// the bilinear mix of four source texels at a 16.16 position, written in the
// normal or the additive mode, white or tinted.
namespace Engine {

struct RotatedStyle {
    bool m_Additive = false;
    bool m_White = true;
    Color m_Color;
    // The additive multipliers, colour channel x colour alpha / 255.
    uint32_t m_AddRed = 0, m_AddGreen = 0, m_AddBlue = 0;

    RotatedStyle(Color const& color, bool additive);
};

// Draws the count pixels of a row from the positions (u + i du, v + i dv);
// every position's four texels lie inside the texel view.
void DrawRotatedRun(uint32_t* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv,
    RotatedStyle const& style);

// The same, pixel by pixel through the plain rules: the reference the tests
// hold DrawRotatedRun to.
void DrawRotatedRunPlain(uint32_t* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du,
    int32_t dv, RotatedStyle const& style);

// x / n rounded down for x below 2^24 and n from 1 to 256, as a multiply by
// a table of ceil(2^32 / n): the run's composite divides by the new alpha so.
uint32_t DivideByAlpha(uint32_t x, uint32_t n);

}
