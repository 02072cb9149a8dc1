#pragma once

// Small memory images for the drawing tests, built from literal pixels.

#include "engine/graphics/MemoryImage.h"

#include <memory>
#include <vector>

namespace Engine::Testing {

// A memory image holding the pixels, row by row.
std::unique_ptr<MemoryImage> MakeImage(int width, int height, std::vector<ARGB> const& pixels);
std::unique_ptr<MemoryImage> MakeFilled(int width, int height, ARGB value);
ARGB PixelAt(MemoryImage& image, int x, int y);

}
