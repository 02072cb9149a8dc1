/*
 * Builds images from row-major pixel lists: MakeFilled repeats one value through MakeImage, and
 * PixelAt reads with the same indexing.
 */
#pragma once

// Small memory images for the drawing tests, built from literal pixels.

#include "engine/graphics/MemoryImage.h"

#include <memory>
#include <vector>

namespace Engine::TestImages {

// The list must hold width * height values, as only its data pointer is passed.
inline std::unique_ptr<MemoryImage> MakeImage(int width, int height, std::vector<ARGB> const& pixels)
{
    auto image = std::make_unique<MemoryImage>();
    image->SetBits(pixels.data(), width, height, true);
    return image;
}

inline std::unique_ptr<MemoryImage> MakeFilled(int width, int height, ARGB value)
{
    return MakeImage(width, height, std::vector<ARGB>(static_cast<size_t>(width) * height, value));
}

inline ARGB PixelAt(MemoryImage& image, int x, int y)
{
    return image.GetBits()[y * image.m_Width + x];
}

}
