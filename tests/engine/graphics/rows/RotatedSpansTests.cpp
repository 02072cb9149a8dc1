#include "engine/graphics/rows/RotatedSpans.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

using namespace Engine;

// The walk's divisions by its steps round toward zero as x / d does, for
// steps a blit can have (0 < |d| <= 2^16) and numerators anywhere in 32 bits:
// most of all at the whole multiples of the step, where the product by the
// reciprocal may fall just short (as it does for 49, 60008 and 60017), and
// beside them.
TEST(RowDivisor, DividesAsTheDivisionDoes)
{
    std::mt19937 random(20261229);
    int32_t const steps[] = { 1, -1, 2, -2, 3, -7, 49, -49, 1966, -1966, 3929, 45000, -56174, 60008, -60017, 65505,
        65506, -65535, 65536, -65536 };
    for (int32_t step : steps) {
        RowDivisor divisor(step);
        auto expect = [&](int64_t x) {
            if (x < std::numeric_limits<int32_t>::min() + 1 || x > std::numeric_limits<int32_t>::max())
                return;
            auto numerator = static_cast<int32_t>(x);
            ASSERT_EQ(divisor.Divide(numerator), numerator / step) << numerator << " / " << step;
        };
        for (int round = 0; round < 20000; ++round) {
            auto whole = static_cast<int64_t>(static_cast<int32_t>(random())) / step * step;
            for (int64_t beside = -1; beside <= 1; ++beside)
                ASSERT_NO_FATAL_FAILURE(expect(whole + beside));
            ASSERT_NO_FATAL_FAILURE(expect(static_cast<int32_t>(random())));
            ASSERT_NO_FATAL_FAILURE(expect(int64_t(round - 10000) * step));
        }
        for (int64_t x : { int64_t(0), int64_t(std::numeric_limits<int32_t>::max()),
                 int64_t(std::numeric_limits<int32_t>::min() + 1) })
            ASSERT_NO_FATAL_FAILURE(expect(x));
    }
}
