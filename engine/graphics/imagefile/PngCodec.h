#pragma once

#include <memory>

#include "engine/graphics/imagefile/Image.h"

namespace ImageLib {

// Decodes a PNG of any colour type and bit depth, interlaced or not, into 32-bit
// pixels: palettes, low-bit grey and transparency chunks are expanded, 16-bit
// channels reduced to their high 8 bits, and images without alpha made opaque.
// Gamma chunks are not applied. Null (with the reason logged) for a damaged file.
std::unique_ptr<Image> ReadPNGImage(char const* fileName);

// Writes the image as an 8-bit RGBA PNG to a plain file. False when the file cannot
// be created or written, or the image is empty.
bool WritePNG(char const* fileName, Image const* image);

}
