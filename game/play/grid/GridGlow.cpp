#include "game/play/grid/GridGlow.h"

#include <algorithm>
#include <vector>

namespace kelvo {

namespace {

    constexpr int32_t kRadius = 10;
    constexpr uint32_t kBoxPixels = (2 * kRadius + 1) * (2 * kRadius + 1);

    uint32_t GlowPixel(uint32_t sum)
    {
        uint32_t const mean = sum / kBoxPixels;
        uint32_t const alpha = std::min<uint32_t>(255, static_cast<uint32_t>(static_cast<double>(mean) * 1.5));
        return (alpha << 24) | 0x00FFFFFFu;
    }

    template <typename BoxSum>
    void FillGlow(int32_t width, int32_t height, uint32_t* destination, BoxSum boxSum)
    {
        for (int32_t y = kRadius; y < height - kRadius; ++y) {
            for (int32_t x = kRadius; x < width - kRadius; ++x)
                destination[y * width + x] = GlowPixel(boxSum(x, y));
        }
    }

}

void MakeGlow(uint32_t const* source, int32_t width, int32_t height, uint32_t* destination)
{
    if (width <= 2 * kRadius || height <= 2 * kRadius)
        return;
    // table[(y + 1) * stride + x + 1] holds the alpha sum of the rectangle
    // (0, 0)..(x, y); a full figure's sum stays far below 2^32.
    size_t const stride = static_cast<size_t>(width) + 1;
    std::vector<uint32_t> table(stride * (static_cast<size_t>(height) + 1), 0);
    for (int32_t y = 0; y < height; ++y) {
        uint32_t row = 0;
        for (int32_t x = 0; x < width; ++x) {
            row += source[y * width + x] >> 24;
            table[(y + 1) * stride + x + 1] = table[y * stride + x + 1] + row;
        }
    }
    FillGlow(width, height, destination, [&](int32_t x, int32_t y) {
        size_t const left = static_cast<size_t>(x - kRadius);
        size_t const right = static_cast<size_t>(x + kRadius + 1);
        size_t const top = static_cast<size_t>(y - kRadius) * stride;
        size_t const bottom = static_cast<size_t>(y + kRadius + 1) * stride;
        return table[bottom + right] - table[top + right] - table[bottom + left] + table[top + left];
    });
}

void MakeGlowDirect(uint32_t const* source, int32_t width, int32_t height, uint32_t* destination)
{
    FillGlow(width, height, destination, [&](int32_t x, int32_t y) {
        uint32_t sum = 0;
        for (int32_t dy = -kRadius; dy <= kRadius; ++dy) {
            for (int32_t dx = -kRadius; dx <= kRadius; ++dx)
                sum += source[(y + dy) * width + x + dx] >> 24;
        }
        return sum;
    });
}

}
