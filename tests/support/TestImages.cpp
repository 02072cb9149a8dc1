/*
 * Builds memory images from pixel vectors and reads single pixels back.
 */
#include "tests/support/TestImages.h"

namespace Engine::Testing {

std::unique_ptr<MemoryImage> MakeImage(int width, int height, std::vector<ARGB> const& pixels)
{
    // The vector must hold at least width * height values.
    auto image = std::make_unique<MemoryImage>();
    image->SetBits(pixels.data(), width, height, true);
    return image;
}

std::unique_ptr<MemoryImage> MakeFilled(int width, int height, ARGB value)
{
    return MakeImage(width, height, std::vector<ARGB>(static_cast<size_t>(width) * height, value));
}

ARGB PixelAt(MemoryImage& image, int x, int y)
{
    // In an image 3 wide, (1, 1) is index 4.
    return image.GetBits()[y * image.m_Width + x];
}

}
