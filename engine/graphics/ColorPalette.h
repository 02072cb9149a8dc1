#pragma once

#include <cstdint>

namespace Engine {

// Builds an exact colour table of at most 256 entries, in order of first
// appearance, and one index per pixel; false when the pixels hold more than
// 256 distinct values. Entries past the colours found are not written.
bool BuildColorPalette(uint32_t const* pixels, int width, int height, uint8_t* outIndices, uint32_t* outPalette);

}
