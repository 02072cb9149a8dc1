#pragma once

#include <cstdint>

namespace Engine {

// One corner of a textured triangle: a position in target pixels, texture
// coordinates running from 0 to 1 across the texture, and a 0xAARRGGBB colour.
// A colour of 0 means the vertex has no colour of its own and takes the blit's.
struct TriangleVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    uint32_t color = 0;
};

}
