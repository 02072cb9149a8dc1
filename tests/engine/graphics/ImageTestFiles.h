#pragma once

// Helpers of the image file tests (and of the tool that draws the sample
// pictures, so header-only): file bytes in and out, images filled by a pattern,
// and TGA files built byte by byte.

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/imagefile/Image.h"

namespace ImageTest {

using Bytes = std::vector<uint8_t>;

inline void WriteBytes(std::string const& path, Bytes const& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadBytes(std::string const& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

inline std::unique_ptr<ImageLib::Image> MakeImage(
    int width, int height, std::function<uint32_t(int x, int y)> const& pixel)
{
    auto image = std::make_unique<ImageLib::Image>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image->m_Bits[static_cast<size_t>(y) * width + x] = pixel(x, y);
    }
    return image;
}

// An uncompressed TGA of the given depth and descriptor with the pixels stored
// blue, green, red, alpha.
inline Bytes EncodeTga(int width, int height, uint8_t depth, uint8_t descriptor, std::vector<uint32_t> const& pixels)
{
    Bytes bytes(18, 0);
    bytes[2] = 2; // uncompressed true colour
    bytes[12] = static_cast<uint8_t>(width);
    bytes[13] = static_cast<uint8_t>(width >> 8);
    bytes[14] = static_cast<uint8_t>(height);
    bytes[15] = static_cast<uint8_t>(height >> 8);
    bytes[16] = depth;
    bytes[17] = descriptor;
    for (uint32_t pixel : pixels) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(pixel >> shift));
    }
    return bytes;
}

// The image's pixels as a vector, for comparisons that print the differing pixel.
inline std::vector<uint32_t> Pixels(ImageLib::Image const& image)
{
    return std::vector<uint32_t>(
        image.m_Bits.get(), image.m_Bits.get() + static_cast<size_t>(image.m_Width) * image.m_Height);
}

}
