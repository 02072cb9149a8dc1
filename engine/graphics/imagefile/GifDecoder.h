#pragma once

#include <memory>

#include "engine/graphics/imagefile/Image.h"

namespace ImageLib {

// Decodes the first image of a GIF (87a or 89a) into 32-bit pixels; the
// transparent colour of its graphic control block becomes 0 (transparent black).
// Animation, delays and disposal are ignored. Damaged or truncated LZW data ends
// the decoding early and the image is still returned; pixels it did not reach
// stay 0. A bad header, a missing colour table, a minimum code size outside
// 1..11 or a pixel beyond the colour table give null with the reason logged.
std::unique_ptr<Image> ReadGIFImage(char const* fileName);

}
