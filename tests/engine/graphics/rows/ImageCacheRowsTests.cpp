#include "engine/graphics/rows/ImageCacheRows.h"
#include "engine/support/MersenneTwister.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Engine;
using namespace Engine::ImageCacheRows;

// The vector forms of the cache kernels give the plain forms' results: on
// pixels of every alpha at every short length and across the scan's blocks,
// in each display format and one they do not know.

namespace {

std::vector<uint32_t> RandomPixels(MersenneTwister& random, size_t count)
{
    std::vector<uint32_t> pixels(count);
    for (uint32_t& p : pixels) {
        uint32_t alphas[] = { 0, 255, random.Next() >> 24 };
        p = alphas[random.Next() % 3] << 24 | (random.Next() & 0xFFFFFF);
    }
    return pixels;
}

}

TEST(ImageCacheRows, PremultipliedCopiesMatchInEveryFormat)
{
    MersenneTwister random;
    random.SetSeed(8);
    PixelFormat const formats[] = { PixelFormat::ARGB32(), PixelFormat::RGB565(), PixelFormat::RGB555(),
        PixelFormat{ 0xFF, 0xFF00, 0xFF0000, 8, 8, 8, 0, 8, 16 } };
    std::vector<uint32_t> pixels = RandomPixels(random, 300);
    for (PixelFormat const& format : formats) {
        for (size_t count :
            { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 299 }) {
            std::vector<uint32_t> fast(count + 1, 0xDEADBEEF), plain(count + 1, 0xDEADBEEF);
            Premultiply(fast.data(), pixels.data() + 1, count, format);
            PremultiplyPlain(plain.data(), pixels.data() + 1, count, format);
            ASSERT_EQ(fast, plain) << "red mask " << format.m_RedMask << ", " << count << " pixels";
        }
    }
}

// The two classes each turn up alone, together, in the first block, in a
// later one or only among the pixels after the last whole block.
TEST(ImageCacheRows, AlphaScansFindTheSameClasses)
{
    MersenneTwister random;
    random.SetSeed(9);
    for (int round = 0; round < 400; ++round) {
        size_t count = random.Next() % 300;
        std::vector<uint32_t> pixels(count);
        uint32_t base = random.Next() % 2 ? 0xFF000000 : 0;
        for (uint32_t& p : pixels)
            p = base | (random.Next() & 0xFFFFFF);
        for (int odd = random.Next() % 3; odd > 0 && count > 0; --odd) {
            uint32_t alphas[] = { 0, 255, 1 + random.Next() % 254 };
            pixels[random.Next() % count] = alphas[random.Next() % 3] << 24;
        }
        ASSERT_EQ(ScanAlpha(pixels.data(), count), ScanAlphaPlain(pixels.data(), count)) << "round " << round;
    }
}

// Rows of classes in runs of every length from 1 to past the table's cap of
// 255, and rows of pixels of every alpha class, at every short length and
// longer.
TEST(ImageCacheRows, ClassAndRunRowsMatch)
{
    MersenneTwister random;
    random.SetSeed(10);
    for (int round = 0; round < 200; ++round) {
        int count = round < 24 ? round + 1 : static_cast<int>(random.Next() % 700);
        std::vector<uint8_t> classes(count);
        for (int x = 0; x < count;) {
            int run = 1 + static_cast<int>(random.Next() % (random.Next() % 2 ? 8 : 600));
            uint8_t runClass = static_cast<uint8_t>(random.Next() % 3);
            for (int end = std::min(count, x + run); x < end; ++x)
                classes[x] = runClass;
        }
        std::vector<uint8_t> fast(count + 1, 7), plain(count + 1, 7);
        RunLengthRow(fast.data(), classes.data(), count);
        RunLengthRowPlain(plain.data(), classes.data(), count);
        ASSERT_EQ(fast, plain) << "runs, round " << round;

        std::vector<uint32_t> pixels = RandomPixels(random, static_cast<size_t>(count));
        std::vector<uint8_t> fastClasses(count + 1, 7), plainClasses(count + 1, 7);
        AlphaClassRow(fastClasses.data(), pixels.data(), count);
        AlphaClassRowPlain(plainClasses.data(), pixels.data(), count);
        ASSERT_EQ(fastClasses, plainClasses) << "classes, round " << round;
    }
}
