#pragma once

#include <memory>

#include "engine/graphics/imagefile/Image.h"

namespace ImageLib {

// Reads an uncompressed 32-bit TGA stored top row first (descriptor 0x28). Any
// other kind of TGA, a short header or short pixel data gives null.
std::unique_ptr<Image> ReadTGAImage(char const* fileName);

}
