/*
 * Computes the glow from the alpha channel alone, in two ways that share GlowPixel and so round
 * alike. MakeGlow first builds a table of running alpha sums and then gets every 21 x 21 box from
 * four lookups, which makes its cost independent of the radius.
 */
#include "game/play/grid/GridGlow.h"

#include <algorithm>
#include <vector>

namespace kelvo {

namespace {

    constexpr int32_t kRadius = 10;
    constexpr uint32_t kBoxPixels = (2 * kRadius + 1) * (2 * kRadius + 1);

    // 1.5 times the mean, truncated: (3 * mean) / 2 in integers.
    uint32_t GlowPixel(uint32_t sum)
    {
        // The mean is truncated before it is scaled, so a mean of 101 gives 303 / 2 = 151. From a
        // mean of 170 upwards the result is 255.
        uint32_t const mean = sum / kBoxPixels;
        uint32_t const alpha = std::min<uint32_t>(255, mean * 3 / 2);
        return (alpha << 24) | 0x00FFFFFFu;
    }

}

void MakeGlow(uint32_t const* source, int32_t width, int32_t height, uint32_t* destination)
{
    // A picture 20 pixels wide or high has no pixel that is 10 away from both borders; at 21 there
    // is exactly one such row or column.
    if (width <= 2 * kRadius || height <= 2 * kRadius)
        return;
    // table[(y + 1) * stride + x + 1] holds the alpha sum of the rectangle
    // (0, 0)..(x, y); a full figure's sum stays far below 2^32.
    size_t const stride = static_cast<size_t>(width) + 1;
    // The extra row and column of zeros let boxes that touch the top or left border use the same
    // formula as the others.
    std::vector<uint32_t> table(stride * (static_cast<size_t>(height) + 1), 0);
    for (int32_t y = 0; y < height; ++y) {
        uint32_t const* in = source + static_cast<size_t>(y) * static_cast<size_t>(width);
        uint32_t const* above = table.data() + static_cast<size_t>(y) * stride + 1;
        uint32_t* out = table.data() + static_cast<size_t>(y + 1) * stride + 1;
        uint32_t row = 0;
        for (int32_t x = 0; x < width; ++x) {
            row += in[x] >> 24;
            out[x] = above[x] + row;
        }
    }
    for (int32_t y = kRadius; y < height - kRadius; ++y) {
        uint32_t const* top = table.data() + static_cast<size_t>(y - kRadius) * stride;
        uint32_t const* bottom = table.data() + static_cast<size_t>(y + kRadius + 1) * stride;
        uint32_t* out = destination + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = kRadius; x < width - kRadius; ++x) {
            size_t const left = static_cast<size_t>(x - kRadius);
            size_t const right = static_cast<size_t>(x + kRadius + 1);
            // For x = 10 and y = 10 the lookups use columns 0 and 21 and rows 0 and 21. The
            // unsigned intermediate value may wrap below zero; adding the last term brings it back
            // to the true sum.
            out[x] = GlowPixel(bottom[right] - top[right] - bottom[left] + top[left]);
        }
    }
}

void MakeGlowDirect(uint32_t const* source, int32_t width, int32_t height, uint32_t* destination)
{
    for (int32_t y = kRadius; y < height - kRadius; ++y) {
        for (int32_t x = kRadius; x < width - kRadius; ++x) {
            uint32_t sum = 0;
            for (int32_t dy = -kRadius; dy <= kRadius; ++dy) {
                for (int32_t dx = -kRadius; dx <= kRadius; ++dx)
                    sum += source[(y + dy) * width + x + dx] >> 24;
            }
            destination[y * width + x] = GlowPixel(sum);
        }
    }
}

}
