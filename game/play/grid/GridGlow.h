#pragma once

#include <cstdint>

namespace kelvo {

// The soft white glow around a grid's figure. Every pixel at least 10 pixels
// from each border of the picture becomes white with 1.5 times the mean alpha
// of the 21 x 21 source pixels centred on it (at most 255); the border stripe
// is left as it is. Pixels are 32-bit with the alpha in the top byte, rows
// packed without padding.
//
// MakeGlow takes the box sums from a summed-area table; MakeGlowDirect adds
// up the 441 pixels of every box and is kept as the reference that MakeGlow
// must equal.
void MakeGlow(uint32_t const* source, int32_t width, int32_t height, uint32_t* destination);
void MakeGlowDirect(uint32_t const* source, int32_t width, int32_t height, uint32_t* destination);

}
