#include "engine/graphics/rows/RotatedRun.h"
#include "engine/support/MersenneTwister.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

// The rotated run must give the pixels of the plain per-pixel rules in every
// mode: random texels (transparent, opaque and between), positions anywhere
// inside the texel view, destinations opaque or not (the composite that
// turns a premultiplied mix back into straight colour).
TEST(RotatedRun, EqualsThePlainRulesOnRandomRuns)
{
    MersenneTwister random;
    random.SetSeed(77);
    auto pixel = [&] {
        uint32_t value = random.Next();
        switch (value % 4) {
        case 0: return value & 0x00FFFFFF;
        case 1: return value | 0xFF000000;
        default: return value;
        }
    };
    Color const colors[] = { Color::White, Color(128, 128, 128, 255), Color(255, 40, 7, 200), Color(0, 0, 0, 1),
        Color(255, 255, 255, 254), Color(90, 200, 30, 17), Color(300, -5, 20, 128) };
    for (int round = 0; round < 2000; ++round) {
        int width = 2 + static_cast<int>(random.Next() % 30), height = 2 + static_cast<int>(random.Next() % 30);
        int pitch = width + static_cast<int>(random.Next() % 3);
        std::vector<uint32_t> texels(static_cast<size_t>(pitch) * height);
        bool runs = random.Next() % 2;
        uint32_t current = pixel();
        for (uint32_t& texel : texels) {
            if (!runs || random.Next() % 8 == 0)
                current = pixel();
            texel = current;
        }
        TexelView view{ texels.data(), pitch };
        // A start and a step that keep every position's four texels inside.
        int count = 1 + static_cast<int>(random.Next() % 40);
        auto axis = [&](int size, int32_t& start, int32_t& step) {
            int32_t limit = (size - 1) << 16;
            step = static_cast<int32_t>(random.Next() % 0x30000) - 0x18000;
            start = static_cast<int32_t>(random.Next() % static_cast<uint32_t>(limit));
            int64_t end = start + int64_t(step) * (count - 1);
            if (end < 0 || end >= limit)
                step = 0;
        };
        int32_t u, v, du, dv;
        axis(width, u, du);
        axis(height, v, dv);
        std::vector<uint32_t> dest(count);
        bool opaqueDest = random.Next() % 2;
        for (uint32_t& d : dest)
            d = opaqueDest ? pixel() | 0xFF000000 : pixel();
        for (Color const& color : colors)
            for (bool additive : { false, true }) {
                RotatedStyle style(color, additive);
                std::vector<uint32_t> expected = dest, actual = dest;
                DrawRotatedRunPlain(expected.data(), count, view, u, v, du, dv, style);
                DrawRotatedRun(actual.data(), count, view, u, v, du, dv, style);
                ASSERT_EQ(expected, actual) << "round " << round << (additive ? " additive" : " normal");
            }
    }
}

// The composite divides (Dc Da / 256) t + c 256, at most 254 x 255 + 255 x 256,
// by the new alpha through a reciprocal table: every such numerator with every
// alpha from 1 to 256.
TEST(RotatedRun, ReciprocalDivisionIsExactForEveryNumeratorAndAlpha)
{
    for (uint32_t n = 1; n <= 256; ++n)
        for (uint32_t x = 0; x < (1u << 17); ++x)
            if (DivideByAlpha(x, n) != x / n)
                FAIL() << x << " / " << n;
}
